#include "platform/toolkit/practice_keys.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

// Where keys sit, by USB usage.
constexpr int kUsageA = 4;
constexpr int kUsage1 = 30;
constexpr int kUsageBackspace = 42;
constexpr int kUsagePause = 72;
constexpr int kUsageHome = 74;
constexpr int kUsageEnd = 77;
constexpr int kUsageRight = 79;
constexpr int kUsageLeft = 80;

constexpr int UsageOfLetter(char letter) {
    return kUsageA + (letter - 'A');
}

// A controller's buttons.
constexpr int kPadWest = 2;
constexpr int kPadNorth = 3;
constexpr int kPadStart = 6;
constexpr int kPadLeftStick = 7;
constexpr int kPadRightStick = 8;
constexpr int kPadLeftShoulder = 9;
constexpr int kPadRightShoulder = 10;
constexpr int kPadLeft = 13;
constexpr int kPadRight = 14;

struct Binding {
    int code;
    PracticeTool tool;
};

constexpr Binding kKeys[] = {
    {UsageOfLetter('P'), PracticeTool::Pause},
    {kUsagePause, PracticeTool::Pause},
    {UsageOfLetter('N'), PracticeTool::Step},
    {kUsageBackspace, PracticeTool::Rewind},
    {UsageOfLetter('R'), PracticeTool::BackToLifeLost},
    {UsageOfLetter('S'), PracticeTool::SlowMotion},
};

constexpr Binding kPadButtons[] = {
    {kPadStart, PracticeTool::Pause},         {kPadRightShoulder, PracticeTool::Step},
    {kPadLeftShoulder, PracticeTool::Rewind}, {kPadNorth, PracticeTool::BackToLifeLost},
    {kPadWest, PracticeTool::SlowMotion},
};

constexpr std::int64_t kSeekMs = 5000;
constexpr std::int64_t kFarSeekMs = 60'000;
constexpr std::int64_t kToTheStart = INT64_MIN / 2;
constexpr std::int64_t kToTheEnd = INT64_MAX / 2;

std::optional<PracticeTool> Find(const Binding* begin, const Binding* end, int code) {
    const Binding* found =
        std::find_if(begin, end, [code](const Binding& b) { return b.code == code; });
    return found != end ? std::optional(found->tool) : std::nullopt;
}

}  // namespace

std::optional<PracticeTool> PracticeToolOfKeyPlace(int usage) {
    return Find(std::begin(kKeys), std::end(kKeys), usage);
}

std::optional<PracticeTool> PracticeToolOfPadButton(int button) {
    return Find(std::begin(kPadButtons), std::end(kPadButtons), button);
}

PracticeTool WithShift(PracticeTool tool) {
    switch (tool) {
        case PracticeTool::Step:
            return PracticeTool::StepToDue;
        case PracticeTool::Rewind:
            return PracticeTool::RewindShort;
        default:
            return tool;
    }
}

std::optional<PracticeAction> PointOfKeyPlace(int usage, bool shift) {
    if (usage < kUsage1 || usage >= kUsage1 + kPracticePoints) {
        return std::nullopt;
    }
    return PracticeAction{shift ? PracticeTool::SavePoint : PracticeTool::GoToPoint,
                          usage - kUsage1};
}

std::optional<PracticeAction> PointOfPadButton(int button) {
    if (button == kPadLeftStick) {
        return PracticeAction{PracticeTool::SavePoint, 0};
    }
    if (button == kPadRightStick) {
        return PracticeAction{PracticeTool::GoToPoint, 0};
    }
    return std::nullopt;
}

bool IsPracticeSwitch(int usage, bool ctrl) {
    return ctrl && usage == UsageOfLetter('P');
}

std::optional<std::int64_t> ReplaySeekOfKeyPlace(int usage, bool shift) {
    switch (usage) {
        case kUsageLeft:
            return shift ? -kFarSeekMs : -kSeekMs;
        case kUsageRight:
            return shift ? kFarSeekMs : kSeekMs;
        case kUsageHome:
            return kToTheStart;
        case kUsageEnd:
            return kToTheEnd;
        default:
            return std::nullopt;
    }
}

std::optional<std::int64_t> ReplaySeekOfPadButton(int button) {
    if (button == kPadLeft) {
        return -kSeekMs;
    }
    if (button == kPadRight) {
        return kSeekMs;
    }
    return std::nullopt;
}

std::optional<HeldRepeat> HeldRepeatOf(PracticeTool tool) {
    switch (tool) {
        case PracticeTool::Step:
        case PracticeTool::StepToDue:
            return HeldRepeat{300, 50};
        case PracticeTool::Rewind:
        case PracticeTool::RewindShort:
            return HeldRepeat{400, 250};
        default:
            return std::nullopt;
    }
}

void HeldTools::Press(PracticeTool tool, std::uint64_t nowMs) {
    const std::optional<HeldRepeat> repeat = HeldRepeatOf(tool);
    if (!repeat) {
        return;
    }
    Release(tool);
    if (count_ < kMostHeld) {
        held_[count_++] = {tool, nowMs + repeat->firstMs};
    }
}

void HeldTools::Release(PracticeTool tool) {
    const auto end =
        std::remove_if(held_, held_ + count_, [tool](const Held& h) { return h.tool == tool; });
    count_ = static_cast<int>(end - held_);
}

std::optional<PracticeTool> HeldTools::Due(std::uint64_t nowMs) {
    for (Held& h : std::span(held_, static_cast<std::size_t>(count_))) {
        if (nowMs >= h.nextMs) {
            h.nextMs = nowMs + HeldRepeatOf(h.tool)->everyMs;
            return h.tool;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> HeldTools::MsUntilDue(std::uint64_t nowMs) const {
    std::optional<std::uint64_t> soonest;
    for (const Held& h : std::span(held_, static_cast<std::size_t>(count_))) {
        const std::uint64_t wait = h.nextMs > nowMs ? h.nextMs - nowMs : 0;
        soonest = soonest ? std::min(*soonest, wait) : wait;
    }
    return soonest;
}
