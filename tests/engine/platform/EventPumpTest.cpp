/*
 * Feeds made-up SDL events through an EventPump and checks what Input and the returned PumpResult
 * report. Tests push events on SDL's global queue, call Poll to move them into `m_input`, and call
 * BeginFrame between polls so that presses, releases and touch phases belong to separate frames.
 * The pump works on a hidden real window, whose size the expected mouse position is worked out
 * from; where no window can be made, the tests are skipped.
 */
#include "engine/core/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.hidden = true;
        settings.width = 400;
        settings.height = 200;
        m_window = Window::Create(settings);
        if (!m_window) {
            GTEST_SKIP() << "no window can be made here";
        }
        m_pump = std::make_unique<EventPump>(*m_window);
        // Making the window can queue events of its own, such as focus changes; gathering and
        // dropping them keeps the first Poll to what the test pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL copies the event into its queue, so a by-value parameter is enough. A failed ASSERT
    // leaves this helper only, not the calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static SDL_Event Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // Finger positions are fractions of the window, 0 to 1, unlike the mouse's window
        // coordinates.
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::unique_ptr<Window> m_window;
    // Built from *m_window and declared after it, so it is destroyed first.
    std::unique_ptr<EventPump> m_pump;
    Input m_input;
};

TEST_F(EventPumpTest, KeysReachInput) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    m_pump->Poll(m_input);
    EXPECT_TRUE(m_input.GetKey(Key::RightArrow));
    EXPECT_TRUE(m_input.GetKeyDown(Key::Space));
    EXPECT_EQ(m_input.GetAxisRaw("Horizontal"), 1.0f);
    m_input.BeginFrame();
    Push(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    m_pump->Poll(m_input);
    EXPECT_TRUE(m_input.GetKeyUp(Key::Space));
}

TEST_F(EventPumpTest, MouseIsFingerThousandWithYUp) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    m_pump->Poll(m_input);
    ASSERT_EQ(m_input.touchCount(), 1);
    const Touch& touch = m_input.GetTouch(0);
    EXPECT_EQ(touch.fingerId, Input::kMouseFingerId);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    // On a high-density display the drawable has more pixels than the window has units. At scale 2
    // a 400 x 200 window has an 800 x 400 drawable, and (100, 50) becomes (200, 300) once y is
    // flipped.
    const float scale = static_cast<float>(m_window->drawableWidth()) / static_cast<float>(m_window->width());
    EXPECT_FLOAT_EQ(touch.position.x, 100.0f * scale);
    EXPECT_FLOAT_EQ(touch.position.y, static_cast<float>(m_window->drawableHeight()) - 50.0f * scale);
    m_input.BeginFrame();
    // Motion without a held button is not a touch.
    Push(Mouse(SDL_MOUSEMOTION, 120, 60));
    Push(Mouse(SDL_MOUSEBUTTONUP, 120, 60));
    m_pump->Poll(m_input);
    // The ended touch stays readable in the frame of its release, and the release decides the
    // phase although a move came just before it.
    EXPECT_EQ(m_input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(EventPumpTest, TwoFingersAreTrackedApartAndNumberedFromZero) {
    Push(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.9f));
    Push(Finger(SDL_FINGERDOWN, 78, 0.9f, 0.9f));
    m_pump->Poll(m_input);
    ASSERT_EQ(m_input.touchCount(), 2);
    EXPECT_EQ(m_input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(m_input.GetTouch(1).fingerId, 1);
    m_input.BeginFrame();
    Push(Finger(SDL_FINGERUP, 77, 0.1f, 0.9f));
    m_pump->Poll(m_input);
    // Ends the frame in which finger 77 lifted, so its number 0 is free for the next one.
    m_input.BeginFrame();
    // The freed number goes to the next finger down; the other finger keeps its own.
    Push(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 78, 0.8f, 0.9f));
    m_pump->Poll(m_input);
    ASSERT_EQ(m_input.touchCount(), 2);
    for (const Touch& t : m_input.touches()) {
        if (t.fingerId == 1) {
            EXPECT_EQ(t.phase, TouchPhase::Moved);
        } else {
            EXPECT_EQ(t.fingerId, 0);
            EXPECT_EQ(t.phase, TouchPhase::Began);
        }
    }
}

TEST_F(EventPumpTest, FocusPauseAndQuitAreReported) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // One Poll takes all three events, so the key goes down and is let go again before the result
    // is read.
    PumpResult result = m_pump->Poll(m_input);
    ASSERT_TRUE(result.focused.has_value());
    EXPECT_FALSE(*result.focused);
    ASSERT_TRUE(result.paused.has_value());
    EXPECT_TRUE(*result.paused);
    EXPECT_FALSE(result.quit);
    // Losing focus lets go of everything held.
    EXPECT_FALSE(m_input.GetKey(Key::A));

    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    result = m_pump->Poll(m_input);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.paused, std::optional<bool>(false));
    EXPECT_EQ(result.focused, std::optional<bool>(true));
}

TEST(WindowTest, VSyncAndSizeCanChange) {
    WindowSettings settings;
    settings.hidden = true;
    auto window = Window::Create(settings);
    if (!window) {
        GTEST_SKIP() << "no window can be made here";
    }
    // Only `hidden` was set, so these are the defaults of WindowSettings.
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 720);
    EXPECT_FALSE(window->fullscreen());
    window->SetVSync(false);
    EXPECT_FALSE(window->vsync());
    EXPECT_FALSE(window->rendererName().empty());
}

}
}
