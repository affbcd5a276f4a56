// fuselark_bench: the platform's and the game's costs beside their floors, the bare work
// measured in the same run (docs/performance.md). Google Benchmark's own options apply; by
// default every benchmark runs 10 times, interleaved with the others, and a summary gives each
// one's median CPU time per iteration, its spread (the interquartile range over the median) and
// its median over its floor's.
//
//   fuselark_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Each benchmark and the floor it is measured against. An argument (/2) goes with the floor's
// same argument.
struct FloorOf {
    std::string_view benchmark;
    std::string_view floor;
};
constexpr FloorOf kFloors[] = {
    {"BM_ShowGameScreen", "BM_MemcpyFrame"},      {"BM_ShowTitle", "BM_MemcpyFrame"},
    {"BM_BlitSprite", "BM_CopySpriteRows"},       {"BM_DrawTextGameOver", "BM_BlendTextBox"},
    {"BM_PostAndDispatch", "BM_QueueRoundTrip"},  {"BM_Present", "BM_UpscaleAndPush"},
    {"BM_Level3Second", "BM_Level3Floor"},        {"BM_CaptureMachine", "BM_CopyMachineBytes"},
    {"BM_RestoreMachine", "BM_CopyMachineBytes"},
};

// The q-quantile of sorted values, interpolated between the two nearest.
double Quantile(const std::vector<double>& sorted, double q) {
    double at = q * static_cast<double>(sorted.size() - 1);
    std::size_t below = static_cast<std::size_t>(at);
    std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

struct Summary {
    double median = 0;
    double spread = 0;  // interquartile range / median
    std::string unit;
};

// Google Benchmark's own report, in the format its options ask for (--benchmark_format,
// --benchmark_color, ...), with every repetition's time kept for the summary. The summary
// follows the console's report; after JSON or CSV it goes to the error stream, so that what
// is printed stays one document that other tools read.
class SummaryReporter : public benchmark::BenchmarkReporter {
 public:
    explicit SummaryReporter(benchmark::BenchmarkReporter& shown)
        : shown_(shown), console_(dynamic_cast<benchmark::ConsoleReporter*>(&shown) != nullptr) {}

    bool ReportContext(const Context& context) override {
        shown_.SetOutputStream(&GetOutputStream());
        shown_.SetErrorStream(&GetErrorStream());
        return shown_.ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        // The console shows the aggregates (mean, median, ...) of repeated runs, the other
        // formats every run; the summary reads the repetitions.
        if (console_) {
            std::vector<Run> aggregates;
            for (const Run& run : runs) {
                if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) {
                    aggregates.push_back(run);
                }
            }
            if (!aggregates.empty()) {
                shown_.ReportRuns(aggregates);
            }
        } else {
            shown_.ReportRuns(runs);
        }
        for (const Run& run : runs) {
            // Per repetition, or only the median when the aggregates alone are reported.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred) {
                std::string name = run.run_name.str();
                if (median && name.size() > 7 && name.ends_with("_median")) {
                    name.resize(name.size() - 7);
                }
                times_[name].push_back(run.GetAdjustedCPUTime());
                units_[name] = benchmark::GetTimeUnitString(run.time_unit);
                if (std::find(order_.begin(), order_.end(), name) == order_.end()) {
                    order_.push_back(name);
                }
            }
        }
    }

    void Finalize() override {
        shown_.Finalize();
        std::ostream& out = console_ ? GetOutputStream() : GetErrorStream();
        std::map<std::string, Summary> summaries;
        for (auto& [name, times] : times_) {
            std::sort(times.begin(), times.end());
            double median = Quantile(times, 0.5);
            double spread = Quantile(times, 0.75) - Quantile(times, 0.25);
            summaries[name] = {median, median > 0 ? spread / median : 0, units_[name]};
        }
        Print(out, "\n%-34s %12s %8s  %s\n", "Benchmark", "median", "spread", "x floor");
        // Each benchmark of the table of floors followed by its floor, then the others.
        std::stable_sort(
            order_.begin(), order_.end(),
            [](const std::string& a, const std::string& b) { return Rank(a) < Rank(b); });
        for (const std::string& name : order_) {
            const Summary& s = summaries[name];
            Print(out, "%-34s %9.3f %-2s %7.1f%%", name.c_str(), s.median, s.unit.c_str(),
                  100 * s.spread);
            std::string floor = FloorName(name);
            auto found = summaries.find(floor);
            if (!floor.empty() && found != summaries.end() && found->second.unit == s.unit &&
                found->second.median > 0) {
                Print(out, "  %5.2f (%s)", s.median / found->second.median, floor.c_str());
            }
            out << '\n';
        }
        out.flush();
    }

 private:
    // Where a benchmark stands in the summary: by the table's row, the benchmark before its
    // floor, and by its argument.
    static std::pair<std::size_t, std::string> Rank(const std::string& name) {
        std::size_t slash = name.find('/');
        std::string_view family = std::string_view(name).substr(0, slash);
        std::string argument = slash == std::string::npos ? "" : name.substr(slash);
        for (std::size_t i = 0; i < std::size(kFloors); ++i) {
            if (kFloors[i].benchmark == family) {
                return {2 * i, argument};
            }
            if (kFloors[i].floor == family) {
                return {2 * i + 1, argument};
            }
        }
        return {2 * std::size(kFloors), name};
    }

    static std::string FloorName(const std::string& name) {
        std::size_t slash = name.find('/');
        std::string_view family = std::string_view(name).substr(0, slash);
        for (const FloorOf& entry : kFloors) {
            if (entry.benchmark == family) {
                return std::string(entry.floor) +
                       (slash == std::string::npos ? "" : name.substr(slash));
            }
        }
        return "";
    }

    template <typename... Values>
    static void Print(std::ostream& out, const char* format, Values... values) {
        char line[256];
        std::snprintf(line, sizeof(line), format, values...);
        out << line;
    }

    benchmark::BenchmarkReporter& shown_;
    bool console_;
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, std::string> units_;
    std::vector<std::string> order_;
};

bool Given(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=10";
    std::string minTime = "--benchmark_min_time=0.05";
    // Repetitions of different benchmarks taken in random order, so that a machine getting
    // busier or quieter during the run moves a benchmark and its floor alike.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!Given(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions.data());
    }
    if (!Given(argc, argv, "--benchmark_min_time")) {
        args.push_back(minTime.data());
    }
    if (!Given(argc, argv, "--benchmark_enable_random_interleaving")) {
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    SummaryReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
