// The Windows edition's controllers: what XInput's states mean, checked against the Linux
// edition's numbering of the same buttons (SDL's game controller), without the system.
#include "platform/win32/xinput_mapping.h"

#include <SDL2/SDL_gamecontroller.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the slots told, one "down N" or "up N" each, N the button's number.
struct Told {
    PadSlots slots;
    std::vector<std::string> changes;

    std::vector<std::string> Read(int slot, const PadReading& reading) {
        changes.clear();
        slots.Read(slot, reading, [this](PadButton button, bool down) {
            changes.push_back((down ? "down " : "up ") + std::to_string(static_cast<int>(button)));
        });
        return changes;
    }
};

std::string Down(int button) {
    return "down " + std::to_string(button);
}
std::string Up(int button) {
    return "up " + std::to_string(button);
}

PadReading Holding(std::uint16_t buttons) {
    PadReading reading;
    reading.connected = true;
    reading.buttons = buttons;
    return reading;
}

PadReading Leaning(int x, int y) {
    PadReading reading = Holding(0);
    reading.leftX = static_cast<std::int16_t>(x);
    reading.leftY = static_cast<std::int16_t>(y);
    return reading;
}

const PadReading kNone = Holding(0);
const PadReading kGone{};

}  // namespace

TEST(XInputMapping, EachButtonIsTheLinuxEditionsButtonOfTheSamePlace) {
    struct Case {
        std::uint16_t bit;
        SDL_GameControllerButton sdl;
    };
    const Case cases[] = {
        {xinput_bits::kA, SDL_CONTROLLER_BUTTON_A},
        {xinput_bits::kB, SDL_CONTROLLER_BUTTON_B},
        {xinput_bits::kX, SDL_CONTROLLER_BUTTON_X},
        {xinput_bits::kY, SDL_CONTROLLER_BUTTON_Y},
        {xinput_bits::kBack, SDL_CONTROLLER_BUTTON_BACK},
        {xinput_bits::kStart, SDL_CONTROLLER_BUTTON_START},
        {xinput_bits::kLeftThumb, SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {xinput_bits::kRightThumb, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {xinput_bits::kLeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {xinput_bits::kRightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {xinput_bits::kDpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {xinput_bits::kDpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {xinput_bits::kDpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {xinput_bits::kDpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    Told told;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(told.Read(0, Holding(c.bit)), std::vector<std::string>{Down(c.sdl)});
        EXPECT_EQ(told.Read(0, Holding(c.bit)), std::vector<std::string>{});  // held: told once
        EXPECT_EQ(told.Read(0, kNone), std::vector<std::string>{Up(c.sdl)});
    }
    // All at once, and let go at once: each told, in the buttons' order.
    std::uint16_t all = 0;
    std::vector<std::string> downs;
    std::vector<std::string> ups;
    for (const Case& c : cases) {
        all |= c.bit;
    }
    for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
        if (b != SDL_CONTROLLER_BUTTON_GUIDE) {  // which XInput does not tell
            downs.push_back(Down(b));
            ups.push_back(Up(b));
        }
    }
    EXPECT_EQ(told.Read(0, Holding(all)), downs);
    EXPECT_EQ(told.Read(0, kNone), ups);
}

TEST(XInputMapping, LeftStickPastHalfWayIsTheDpadTheTriggersAndRightStickNothing) {
    constexpr int kUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
    constexpr int kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    constexpr int kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    constexpr int kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    PadReading triggers = kNone;
    triggers.leftTrigger = 255;
    triggers.rightTrigger = 255;
    PadReading rightStick = kNone;
    rightStick.rightX = -32768;
    rightStick.rightY = 32767;
    struct Step {
        const char* what;
        PadReading reading;
        std::vector<std::string> told;
    };
    const Step steps[] = {
        {"resting, a little off the centre", Leaning(-7849, 7849), {}},
        {"at half way", Leaning(-kStickLean, 0), {}},
        {"past half way left", Leaning(-kStickLean - 1, 0), {Down(kLeft)}},
        {"further", Leaning(-32768, 0), {}},
        {"back to half way", Leaning(-kStickLean, 0), {Up(kLeft)}},
        {"up (XInput's up is positive)", Leaning(0, 30000), {Down(kUp)}},
        {"over to down in one reading: the release first",
         Leaning(0, -30000),
         {Up(kUp), Down(kDown)}},
        {"down and right", Leaning(30000, -30000), {Down(kRight)}},
        {"centred", Leaning(0, 0), {Up(kDown), Up(kRight)}},
        {"triggers pulled", triggers, {}},
        {"right stick leaning", rightStick, {}},
        {"d-pad left", Holding(xinput_bits::kDpadLeft), {Down(kLeft)}},
        {"and the stick left: still one press",
         [] {
             PadReading both = Leaning(-30000, 0);
             both.buttons = xinput_bits::kDpadLeft;
             return both;
         }(),
         {}},
        {"the d-pad let go, the stick still left", Leaning(-30000, 0), {}},
        {"the stick back", kNone, {Up(kLeft)}},
    };
    Told told;
    for (const Step& step : steps) {
        EXPECT_EQ(told.Read(0, step.reading), step.told) << step.what;
    }
}

TEST(XInputMapping, ControllersComeAndGoAndShareWhatTheyHold) {
    constexpr int kSouth = SDL_CONTROLLER_BUTTON_A;
    constexpr int kEast = SDL_CONTROLLER_BUTTON_B;
    constexpr int kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    struct Step {
        const char* what;
        int slot;
        PadReading reading;
        std::vector<std::string> told;
    };
    const Step steps[] = {
        {"an empty slot", 2, kGone, {}},
        {"connected holding A", 0, Holding(xinput_bits::kA), {Down(kSouth)}},
        {"gone while A is held: its release comes", 0, kGone, {Up(kSouth)}},
        {"back, holding nothing", 0, kNone, {}},
        {"two hold A: one press", 0, Holding(xinput_bits::kA), {Down(kSouth)}},
        {"", 1, Holding(xinput_bits::kA), {}},
        {"the first lets go: the other still holds it", 0, kNone, {}},
        {"the second leans right too",
         1,
         [] {
             PadReading r = Leaning(30000, 0);
             r.buttons = xinput_bits::kA;
             return r;
         }(),
         {Down(kRight)}},
        {"the first holds B", 0, Holding(xinput_bits::kB), {Down(kEast)}},
        {"the second goes: what only it held is let go", 1, kGone, {Up(kSouth), Up(kRight)}},
        {"the first lets go", 0, kNone, {Up(kEast)}},
        {"a slot out of range is no controller", 4, Holding(xinput_bits::kA), {}},
    };
    Told told;
    for (const Step& step : steps) {
        EXPECT_EQ(told.Read(step.slot, step.reading), step.told) << step.what;
    }
    EXPECT_TRUE(told.slots.AnyConnected());
    told.Read(0, kGone);
    EXPECT_FALSE(told.slots.AnyConnected());
}

TEST(XInputMapping, ConnectedSlotsAreAskedOftenEmptyOnesNowAndThen) {
    PadSlots slots;
    const auto ignore = [](PadButton, bool) {};
    EXPECT_EQ(slots.SlotsToAsk(1000), 0xFU) << "the first time, every slot";
    slots.Read(1, Holding(0), ignore);
    EXPECT_EQ(slots.SlotsToAsk(1000 + PadSlots::kPollMs - 1), 0U) << "too soon";
    EXPECT_EQ(slots.SlotsToAsk(1000 + PadSlots::kPollMs), 0x2U) << "only the one connected";
    EXPECT_EQ(slots.SlotsToAsk(1000 + PadSlots::kSearchEveryMs), 0xFU) << "a search";
    slots.Read(1, kGone, ignore);
    EXPECT_EQ(slots.SlotsToAsk(1000 + PadSlots::kSearchEveryMs + PadSlots::kPollMs), 0U)
        << "none connected, no search due";
}
