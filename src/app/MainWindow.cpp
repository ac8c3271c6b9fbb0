// Construction, painting and the main-window handlers of the shared message table.
#include "app/MainWindow.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/RandomNumbers.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "history/DrawHistory.h"
#include "resources/DialogResources.h"
#include "resources/PictureResources.h"

namespace {

// The About item and every screen's item on the main window's Help menu.
void SetMainMenuItems(TWindow* mainWindow, unsigned flags) {
  TMenu* menu = GetMenu(mainWindow);
  EnableMenuItem(menu, AboutCommand, flags);
  // Follow-on screens have mainHelp 0 when they own no item here, and 0 is skipped rather than
  // passed on as a menu id.
  for (const ScreenRegistration& screen : RegisteredScreens())
    if (screen.mainHelp != 0) EnableMenuItem(menu, screen.mainHelp, flags);
}

// The bindings that come from the registered screens and shared handlers: each screen's main
// button and help items, each shared range.
std::vector<MessageBinding> RegisteredBindings() {
  std::vector<MessageBinding> bindings;
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    // A follow-on screen has button 0 and gets no opening binding, though its help items are still
    // bound below.
    if (screen.button != 0)
      bindings.push_back(OnButtons(screen.button, screen.button, &TMainWindow::OpenScreen));
    for (int help : {screen.help, screen.mainHelp})
      if (help != 0) bindings.push_back(OnCommands(help, help, &TMainWindow::ShowHelp));
  }
  // One binding covers a whole range; SharedButton and SharedCommand look the handler up by id
  // when the message arrives.
  for (const SharedHandlerRange& range : ButtonHandlers())
    bindings.push_back(OnButtons(range.first, range.last, &TMainWindow::SharedButton));
  for (const SharedHandlerRange& range : CommandHandlers())
    bindings.push_back(OnCommands(range.first, range.last, &TMainWindow::SharedCommand));
  return bindings;
}

}  // namespace

// Passing no parent is what marks this as the main window: SetupWindow and EvKey both test
// Parent() against nullptr.
TMainWindow::TMainWindow() : TWindow(nullptr, MainWindowTitle) {
  // Two columns leaning towards each other below the picture, "Exit Program" between them.
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    const MainButtonPlace& b = screen.place;
    if (screen.button != 0) AddButton(screen.button, b.caption, b.x, b.y, b.w, b.h);
  }
  AddButton(1010, "Exit Program", 259, 250, 120, 70);
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  Attr.Menu = LoadMenu("menum");
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = 640;
  Attr.H = 480;
  ScreenState = ss_MainWindow;
  BuildRecentDraws();
  PickRandomNumbers();
  BlankNewDrawRow();
  TestedNumber = 1;
}

// Sets up neither buttons nor attributes. The derived constructor must set ScreenState before it
// calls SetScreenAttributes(), which finds the menu through that state.
TMainWindow::TMainWindow(TWindow* parent, std::string title) : TWindow(parent, std::move(title)) {}

void TMainWindow::SetupWindow() {
  if (Parent() == nullptr) GetDesktop()->SetKeyTable("KEYS");
}

// The ids must stay consecutive from left to right: ButtonsForKey turns the keys 1 to 5 into 717
// plus the digit's offset, so key 3 presses 719. Each button starts where the one before ends, as
// 7 + 104 = 111.
void TMainWindow::AddWindowButtons() {
  AddButton(717, "312 Draws", 7, 394, 104, 30);
  AddButton(718, "156 Draws", 111, 394, 104, 30);
  AddButton(719, "78 Draws", 215, 394, 104, 30);
  AddButton(720, "39 Draws", 319, 394, 104, 30);
  AddButton(721, "20 Draws", 423, 394, 104, 30);
  AddButton(1013, "Exit", 527, 394, 105, 30);
}

// A state with no registration yields an empty menu name.
void TMainWindow::SetScreenAttributes() {
  const ScreenRegistration* screen = ScreenInState(ScreenState);
  SetScreenAttributes(screen ? std::string_view(screen->menu) : std::string_view());
}

// Unlike the main window, a screen gets no WS_SYSMENU and so no close box in its caption;
// ExitScreen is where the main menu and ScreenState are restored.
void TMainWindow::SetScreenAttributes(std::string_view menuName) {
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = 640;
  Attr.H = 480;
  Attr.Menu = LoadMenu(menuName);
}

// The static is shared by the main window and each screen that inherits this method. A range or
// button registered after the first call gets no binding, because the table is not rebuilt.
const MessageTable& TMainWindow::GetMessageTable() const {
  // Built once, at the first main window: InstallScreens has registered every screen by then.
  static const MessageTable table(TWindow::GetMessageTable(), [] {
    std::vector<MessageBinding> bindings{
        OnButton(1010, &TMainWindow::ExitProgram),
        OnButton(1013, &TMainWindow::ExitScreen),
        OnButton(1015, &TMainWindow::NumberDown),
        OnButton(1016, &TMainWindow::NumberUp),
        OnButtons(717, 721, &TMainWindow::ChooseWindow),
        OnCommands(601, 626, &TMainWindow::ChooseNumber),
        OnCommands(101, 106, &TMainWindow::ChooseDrawsToTest),
        OnCommand(AboutCommand, &TMainWindow::ShowAbout),
        OnDestroy(&TMainWindow::ReleaseTitlePicture),
        OnKey(&TMainWindow::EvKey),
    };
    // The loop keeps the returned vector alive until it ends, so its elements can be moved out.
    for (MessageBinding& binding : RegisteredBindings()) bindings.push_back(std::move(binding));
    return bindings;
  }());
  return table;
}

void TMainWindow::GetWindowClass(WindowClass& wc) {
  TWindow::GetWindowClass(wc);
  wc.background = LightGrey;
  wc.icon = LoadPictureResource("QT");
  // Registering the class loads the title picture; only the main window registers it.
  titlePicture_ = new Bitmap(LoadPictureResource("BITMAP_1"));
}

// The picture is null before the class is registered and after its release, and nothing is drawn
// then.
void TMainWindow::Paint(Canvas& dc, Rect) {
  if (titlePicture_) DrawBitmap(dc, 183, 40, titlePicture_);
}

// Bound to window destruction in the shared table, so it also runs for screens that inherit the
// binding; the null check makes it do nothing where no picture was loaded, or on a second call.
void TMainWindow::ReleaseTitlePicture() {
  if (!titlePicture_) return;
  DeleteObject(titlePicture_);
  titlePicture_ = nullptr;
}

// The lookup comes before the graying, so an id without a screen leaves the menu usable. This
// window becomes the new screen's parent, which ExitScreen relies on to find the menu it enables
// again.
void TMainWindow::OpenScreen(int id) {
  if (ScreenState != ss_MainWindow) return;
  const ScreenRegistration* screen = ScreenOpenedBy(id);
  if (!screen) return;  // a screen not installed in this build
  SetMainMenuItems(this, MF_GRAYED);
  OpenWindow(screen->factory(this, screen->title));
}

void TMainWindow::ExitProgram() {
  if (ScreenState == ss_MainWindow) CloseWindow();
}

// Undoes what OpenScreen did. While a follow-on screen is open, ScreenState names that screen, so
// 1013 changes nothing and the main menu stays gray.
void TMainWindow::ExitScreen() {
  if (IsFollowOnState(ScreenState)) return;
  SetMainMenuItems(Parent(), MF_ENABLED);
  ScreenState = ss_MainWindow;
  CloseWindow();
}

void TMainWindow::ShowAbout() {
  ExecDialog(std::make_unique<TDialog>(this, "About"));
}

// An id without a dialog gives an empty name and is ignored.
void TMainWindow::ShowHelp(int id) {
  const std::string_view name = DialogForCommand(id);
  if (!name.empty()) ExecDialog(std::make_unique<TDialog>(this, name));
}

void TMainWindow::SharedButton(int id) {
  if (const SharedHandler* handler = FindButtonHandler(id)) (*handler)(*this, id);
}

void TMainWindow::SharedCommand(int id) {
  if (const SharedHandler* handler = FindCommandHandler(id)) (*handler)(*this, id);
}

void InvalidateChartArea(TWindow* window) {
  InvalidateRect(window, &ChartArea, false);
}

// The command is dropped if the window has no desktop or the desktop has no main window.
void SendToMainWindow(TWindow* from, int command) {
  Desktop* desktop = from->GetDesktop();
  TWindow* main = desktop ? desktop->MainWindow() : nullptr;
  if (main) SendMessage(main, WM_COMMAND, command, 0);
}
