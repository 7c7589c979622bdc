/*
 * Checks a stopwatch that writes its reading into a text label: it stays at zero until begun,
 * starts over when begun again, stands still at time scale zero and keeps its last text once
 * ended.
 */
#include "game/run/TimerController.h"

#include "RunWorld.h"
#include "engine/ui/Text.h"

namespace {

class TimerControllerTest : public RunWorld {
protected:
    TimerControllerTest() {
        engine::GameObject& object = engine->CreateGameObject("Stopwatch");
        label = object.AddComponent<engine::ui::Text>();
        timer = object.AddComponent<game::TimerController>();
        // Set before the first frame runs, so the timer has its label from the start.
        timer->timeCounter = label;
        Frames(1);
    }
    engine::ui::Text* label = nullptr;
    game::TimerController* timer = nullptr;
};

TEST_F(TimerControllerTest, CountsScaledTimeBetweenBeginAndEnd) {
    EXPECT_EQ(game::TimerController::instance, timer);
    EXPECT_EQ(label->text, "Time: 00:00.00");
    Seconds(1.0);
    EXPECT_EQ(label->text, "Time: 00:00.00") << "stopped until BeginTimer";

    timer->BeginTimer();
    Seconds(1.5);
    EXPECT_EQ(label->text, "Time: 00:01.51"); // the frame of the call counts too
    timer->BeginTimer();
    Seconds(1.0);
    EXPECT_EQ(label->text, "Time: 00:01.01")
        << "a second BeginTimer restarts, it does not add a second watch";

    engine->time().SetTimeScale(0.0f);
    Seconds(2.0);
    EXPECT_EQ(label->text, "Time: 00:01.01");
    engine->time().SetTimeScale(1.0f);

    timer->EndTimer();
    // Has to be a copy: a reference would compare the label with itself and pass even if the timer
    // went on.
    const std::string stopped = label->text;
    Seconds(1.0);
    EXPECT_EQ(label->text, stopped);
    EXPECT_FALSE(timer->timerGoing);
}

}
