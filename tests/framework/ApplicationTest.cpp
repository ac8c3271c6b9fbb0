// The application's message loop against a scripted event source.
#include "FrameworkTestWindows.h"
#include "framework/HeadlessDriver.h"

namespace {

class TTestApp : public TApplication {
 public:
  TTestApp(Journal& journal, bool makesWindow)
      : TApplication("QT"), journal_(journal), makesWindow_(makesWindow) {}

 protected:
  void InitMainWindow() override {
    if (!makesWindow_) return;  // as when another instance is running
    auto window = std::make_unique<TBaseWindow>(nullptr, "Main", journal_);
    window->AddButton(1010, "Open", 100, 100, 100, 40);
    SetMainWindow(std::move(window));
  }

 private:
  Journal& journal_;
  bool makesWindow_;
};

constexpr Point ButtonCentre{1 + 150, 39 + 120};

TEST(MessageLoop, RunsUntilCloseRequestPresentingOnlyChangedFrames) {
  Journal journal;
  TTestApp app(journal, true);
  ScriptedEvents source;
  source.batches = {
      {MouseMove{{400, 400}}},                         // changes nothing
      {MouseDown{ButtonCentre}},                       // the button looks pressed
      {MouseUp{ButtonCentre}, MouseMove{{400, 400}}},  // opens a screen, in one batch
      {CloseRequest{}, MouseMove{{10, 300}}},
      {MouseMove{{10, 300}}},  // never asked for
  };

  EXPECT_EQ(app.Run(source), 0);

  EXPECT_EQ(source.waits, 4);
  EXPECT_EQ(source.batches.size(), 1u);
  ASSERT_EQ(source.presented.size(), 3u);
  // The first frame shows the painted main window; the last the new screen, already painted.
  EXPECT_EQ(source.presented[0].At(300, 300), Green);
  EXPECT_EQ(source.presented[1].At(300, 300), Green);
  EXPECT_NE(source.presented[1].At(104, 140), source.presented[0].At(104, 140));
  EXPECT_EQ(source.presented[2].At(300, 300), Green);
  EXPECT_EQ(source.presented[2].At(104, 140), Green) << "the screen has no button there";
  EXPECT_EQ(source.titles, (std::vector<std::string>{"Main", "Main/child"}));
  EXPECT_EQ(journal,
            (Journal{"Main paint", "Main/child paint", "Main/child destroyed", "Main destroyed"}));
  EXPECT_EQ(app.GetMainWindow(), nullptr);
}

TEST(MessageLoop, WaitsWithATimerOnlyWhileTheMouseRestsOverTheClientArea) {
  Journal journal;
  TTestApp app(journal, true);
  ScriptedEvents source;
  source.batches = {
      {MouseMove{{400, 400}}},  // over the client area: the next wait has a timer
      {TimerTick{}},            // the rest is over: blocking again
      {MouseMove{{300, 10}}},   // the caption: no timer
      {MouseMove{{410, 400}}}, {MouseDown{{410, 400}}},  // a press ends the wait
      {CloseRequest{}},
  };
  EXPECT_EQ(app.Run(source), 0);
  EXPECT_EQ(source.waits, 6);
  EXPECT_EQ(source.timedWaits, 2);
  EXPECT_EQ(source.lastDelay, Desktop::TooltipDelayMs);
}

TEST(MessageLoop, DrainsWaitingEventsBeforePainting) {
  Journal journal;
  TTestApp app(journal, true);
  ScriptedEvents source;
  source.batches = {{MouseDown{ButtonCentre}, MouseUp{ButtonCentre}, CloseRequest{}}};
  EXPECT_EQ(app.Run(source), 0);
  // The screen was opened and closed within one batch: it was never painted.
  EXPECT_EQ(journal, (Journal{"Main paint", "Main/child destroyed", "Main destroyed"}));
  EXPECT_EQ(source.waits, 1);
  EXPECT_EQ(source.polls, 2);
  EXPECT_EQ(source.presented.size(), 1u);
}

TEST(MessageLoop, NoMainWindowEndsAtOnce) {
  Journal journal;
  TTestApp app(journal, false);
  ScriptedEvents source;
  source.batches = {{MouseMove{{1, 1}}}};
  EXPECT_EQ(app.Run(source), 0);
  EXPECT_EQ(source.waits, 0);
  EXPECT_TRUE(source.presented.empty());
  EXPECT_FALSE(app.Start());
}

TEST(MessageLoop, EndsWhenTheSourceRunsDry) {
  Journal journal;
  TTestApp app(journal, true);
  ScriptedEvents source;
  EXPECT_EQ(app.Run(source), 0);
  EXPECT_EQ(source.waits, 1);
  EXPECT_EQ(source.presented.size(), 1u);
}

TEST(MessageLoop, StartOpensTheMainWindowOnceForHeadlessDriving) {
  Journal journal;
  TTestApp app(journal, true);
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Start());
  Desktop& desktop = app.GetDesktop();
  EXPECT_EQ(desktop.Windows().size(), 1u);
  EXPECT_EQ(app.GetName(), "QT");
  ASSERT_TRUE(Drive(desktop).PressButton(1010));
  desktop.RunUntilIdle();
  EXPECT_EQ(desktop.Title(), "Main/child");
  EXPECT_EQ(desktop.TopClient()->At(5, 5), Green);
}

}  // namespace
