// The record as scripts and state dumps see it: every field of GameState, by the name the
// record spells it, with its type and shape deduced from the member itself.
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "app/game_state.h"
#include "platform/inspect.h"

namespace {

// Maps a member's C++ type to its FieldType at compile time, so a member whose type changes in
// GameState needs no edit in the table below. Where int is 32 bits wide, int members such as
// keyGate match std::int32_t and give Int32.
template <typename T>
constexpr FieldType TypeOf() {
    if constexpr (std::is_same_v<T, std::int16_t>) {
        return FieldType::Int16;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return FieldType::UInt16;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return FieldType::Int32;
    } else if constexpr (std::is_same_v<T, RECT>) {
        return FieldType::Rect;
    } else {
        // Handles have no test of their own: whatever type is left must be 4 bytes wide and
        // testable as a bool, or the build stops. An 8-byte member, for instance, fails here
        // instead of entering the table under a wrong type.
        static_assert(sizeof(T) == sizeof(std::uint32_t) && std::is_constructible_v<bool, T>,
                      "a handle holds a 32-bit id");
        return FieldType::Handle;
    }
}

template <typename T>
constexpr InspectField Scalar(const char* name, T* member) {
    // Zero rows and one column describe a single value; the last two numbers carry a size in Grid
    // alone.
    return {name, TypeOf<T>(), member, 0, 1, 0, 0};
}

// Taking the array by reference keeps its length in the type, so N is deduced: enemyX gives 5 and
// pillarMap gives 225. With a pointer parameter the length would be lost.
template <typename T, int N>
constexpr InspectField List(const char* name, T (&member)[N]) {
    return {name, TypeOf<T>(), member, 0, N, 0, 0};
}

// The collision grid is kept whole but only the board's part of it is dumped.
template <typename T, int Rows, int Columns>
constexpr InspectField Grid(const char* name, T (&member)[Rows][Columns], int dumpRows,
                            int dumpCols) {
    // For game.grid this stores 200 rows and 200 columns beside a dump size of 130 by 110.
    // Stepping from one row to the next still takes 200 cells, whatever the dump size.
    return {name, TypeOf<T>(), member, Rows, Columns, dumpRows, dumpCols};
}

// The entries hold addresses inside the global record, so reading through them gives the values of
// the moment. They follow the order of the members in GameState. A new member does not appear by
// itself: it needs a line here, with List for an array.
constexpr InspectField kFields[] = {
    Scalar("hInst", &game.hInst),
    Scalar("hwndMain", &game.hwndMain),
    Scalar("keyGate", &game.keyGate),
    Scalar("onTitle", &game.onTitle),
    Scalar("titleDrawn", &game.titleDrawn),

    Scalar("fuseTimerId", &game.fuseTimerId),
    Scalar("enemyTimerId", &game.enemyTimerId),
    Scalar("turnTimerId", &game.turnTimerId),

    Scalar("windowDc", &game.windowDc),
    Scalar("memDc", &game.memDc),
    Scalar("tmpBitmap", &game.tmpBitmap),
    Scalar("oldBitmap", &game.oldBitmap),
    Scalar("pen", &game.pen),
    Scalar("brush", &game.brush),
    Scalar("oldPen", &game.oldPen),
    Scalar("oldBrush", &game.oldBrush),
    Scalar("textDc", &game.textDc),
    Scalar("textRect", &game.textRect),
    Scalar("messageFont", &game.messageFont),
    Scalar("bannerFont", &game.bannerFont),
    Scalar("clientRect", &game.clientRect),

    Grid("grid", game.grid, 130, 110),
    List("pillarMap", game.pillarMap),
    List("placements", game.placements),
    Scalar("doorX", &game.doorX),
    Scalar("doorY", &game.doorY),

    Scalar("playerX", &game.playerX),
    Scalar("playerY", &game.playerY),
    Scalar("prevPlayerX", &game.prevPlayerX),
    Scalar("prevPlayerY", &game.prevPlayerY),
    Scalar("moveFresh", &game.moveFresh),

    Scalar("bombReady", &game.bombReady),
    Scalar("bombX", &game.bombX),
    Scalar("bombY", &game.bombY),
    Scalar("fuseCount", &game.fuseCount),
    Scalar("fuseBlink", &game.fuseBlink),
    Scalar("doorRevealed", &game.doorRevealed),
    List("killMarkerX", game.killMarkerX),

    List("enemyX", game.enemyX),
    List("enemyY", game.enemyY),
    List("enemyVertical", game.enemyVertical),
    List("enemySense", game.enemySense),
    List("enemyLastSense", game.enemyLastSense),
    List("enemyTurnMode", game.enemyTurnMode),
    List("enemyStepCount", game.enemyStepCount),
    Scalar("enemyPhase", &game.enemyPhase),
    Scalar("turnIndex", &game.turnIndex),
    Scalar("timeSubTicks", &game.timeSubTicks),
    Scalar("elapsedTime", &game.elapsedTime),
    Scalar("enemyInterval", &game.enemyInterval),

    Scalar("screenState", &game.screenState),
    Scalar("lives", &game.lives),
    Scalar("playerDying", &game.playerDying),
    Scalar("gameOver", &game.gameOver),
    Scalar("timeOver", &game.timeOver),
    Scalar("level", &game.level),
    Scalar("score", &game.score),
};

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const InspectTable& GameFields() {
    static const InspectTable table{kFields, static_cast<int>(std::size(kFields))};
    return table;
}

// A member that owns memory, such as a std::string, would stop the build here, because copying its
// bytes would duplicate its pointer and not its contents.
static_assert(std::is_trivially_copyable_v<GameState>, "the record is copied as bytes");

// Gives the address of the live record and its full size, padding between members included, so the
// bytes fit only a build with the same layout.
RecordBytes GameRecord() {
    return {&game, sizeof game};
}
