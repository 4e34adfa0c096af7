/*
 * Gives the tests a real parent window and a message loop they run by hand. Each input helper
 * posts a message to the editor's child window and then pumps for kStepMilliseconds, so the editor
 * handles each step before the next is sent.
 */
#include "HostWindow.hpp"

#include <stdexcept>

namespace {

constexpr const char* kClassName = "skorvel-test-host";
constexpr DWORD kStepMilliseconds = 60;

LPARAM At(POINT p)
{
    // Mouse messages carry x in the low word and y in the high word of lParam.
    return MAKELPARAM(p.x, p.y);
}

} // namespace

HostWindow::HostWindow(int width, int height)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // The host window handles nothing itself; DefWindowProcA does it all.
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, kClassName, "skorvel test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                              0, 0, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window_ == nullptr)
        throw std::runtime_error("the host window was not created");
}

HostWindow::~HostWindow()
{
    DestroyWindow(window_);
    // Runs the loop once more, so messages left queued by the destruction are dispatched.
    Pump(0);
}

HWND HostWindow::Child() const
{
    return GetWindow(window_, GW_CHILD);
}

void HostWindow::Pump(DWORD milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

bool HostWindow::PumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Checked after the queue is drained, so even a zero wait handles what is queued and asks
        // done once.
        if (done())
            return true;
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
    return false;
}

void HostWindow::PressAndMove(HWND child, const POINT* points, int count)
{
    // points needs at least one entry.
    PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, At(points[0]));
    Pump(kStepMilliseconds);
    for (int i = 1; i < count; ++i) {
        PostMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, At(points[i]));
        Pump(kStepMilliseconds);
    }
}

void HostWindow::Hover(HWND child, POINT at)
{
    PostMessageA(child, WM_MOUSEMOVE, 0, At(at));
    Pump(kStepMilliseconds);
}

void HostWindow::Drag(HWND child, const POINT* points, int count)
{
    PressAndMove(child, points, count);
    // The release carries no button flag, since the button is already up.
    PostMessageA(child, WM_LBUTTONUP, 0, At(points[count - 1]));
    Pump(kStepMilliseconds);
}

SIZE ClientSize(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}
