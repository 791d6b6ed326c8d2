// The one widget root of the process: it routes the game window's mouse and
// keyboard messages to the widgets, keeps focus, the modal stack and drags,
// and draws the tree and its own cursor every frame. Device details live in
// D3DFrameworkT and the two version classes.
#pragma once

#include "overlay/d3dui/d3d_layer_cache.h"
#include "overlay/d3dui/d3d_window.h"

#include <functional>
#include <list>
#include <vector>

class D3DFont;
class D3DResLoader;
class D3DWindowRenderer;
class D3DXBridge;

class D3DModalStack {
public:
    void Push(D3DWindow* dialog) { dialogs_.push_back(dialog); }
    void Remove(D3DWindow* dialog);
    D3DWindow* Top() const { return dialogs_.empty() ? nullptr : dialogs_.front(); }
    int result = 0;

private:
    std::list<D3DWindow*> dialogs_;
};

// Edge flags of a frame drag.
enum : UINT { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8 };

class D3DMouseCapture {
public:
    D3DWindow* BeginDrag(D3DWindow* window, int x, int y, UINT edges);
    void Clear();
    bool DragFrame(int x, int y);
    bool DragWindow(int x, int y);

    POINT start = {};
    UINT edges = 0;
    RECT frame = {};
    D3DWindow* window = nullptr;
};

// Cursor shapes, one cell each of the cursor picture.
enum : int { kCursorArrow = 0, kCursorSizeWE, kCursorSizeNS, kCursorSizeNWSE, kCursorSizeNESW };

class D3DFramework {
public:
    D3DFramework();
    virtual ~D3DFramework();
    D3DFramework(const D3DFramework&) = delete;
    D3DFramework& operator=(const D3DFramework&) = delete;

    virtual D3DResLoader* GetResLoader();
    virtual D3DFont* GetDefaultFont() = 0;
    virtual HWND QueryFocusWindow() = 0;
    virtual bool GetScreenSize(SIZE* size) = 0;
    virtual void OnLostDevice() = 0;
    virtual int HandleMessage(const MSG& message);
    virtual int ShowCursor(bool show) = 0;
    virtual D3DXBridge* GetBridge() = 0;
    virtual int ReservedA(int) { return 0; }
    virtual HRESULT OnResetDevice(void* parameters) = 0;
    virtual void ReservedB() {}
    virtual void ReservedC(int, int, int) {}
    virtual void Render(double time, float elapsed);
    virtual void Uninitialize();
    virtual HRESULT DrawWindowTree(D3DWindow* window, int pass);
    virtual bool CreateDefaultFont() = 0;
    virtual void Shutdown();

    D3DWindow* SetFocus(D3DWindow* window);
    D3DWindow* HitTest(POINT point);
    bool IsModal(const D3DWindow* window) const;
    void RaiseTopmostWindows();
    void CloseMenus(D3DWindow* window);
    int SendInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    D3DWindow& Root() { return root_; }
    D3DModalStack& ModalStack() { return modal_; }
    D3DMouseCapture& Capture() { return capture_; }
    D3DWindow* ModalDialog() const { return modal_.Top(); }
    D3DWindow* FocusWindow() const { return focus_; }
    D3DWindowRenderer* Renderer() const { return renderer_; }
    HWND DeviceWindow() const { return deviceWindow_; }
    bool IsInitialised() const { return initialised_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool CursorInside() const { return cursorInside_; }
    int CursorShape() const { return cursorShape_; }
    void SetCursorImage(ImageRef image) { cursorImage_ = image; }
    void SetOpenMenu(D3DWindow* menu) { openMenu_ = menu; }
    D3DWindow* OpenMenu() const { return openMenu_; }
    void SetPlayerWindow(D3DWindow* window) { playerWindow_ = window; }
    D3DWindow* PlayerWindow() const { return playerWindow_; }
    POINT CurrentPoint() const { return current_; }
    // The frame being drawn, counted from 1; 0 outside Render.
    unsigned FrameNumber() const { return frameNumber_; }
    // Work that touches the game's device (a skin load makes textures): run
    // on the rendering thread at the start of the next frame drawn.
    void RunAtNextFrame(std::function<void()> work);
    // Runs what waits for the next frame; Render calls it with a device.
    void RunNextFrameWork();

protected:
    virtual bool HasDevice() const = 0;
    // Frame edge flags of the first movable frame at or above window whose
    // edge zone holds point; *frame gets that frame, else window.
    UINT FrameEdges(POINT point, D3DWindow* window, D3DWindow** frame);
    void TreeLostDevice(D3DWindow* window);
    void TreeResetDevice(D3DWindow* window);
    // A framework that got the game's device becomes the process's one,
    // unless another already draws: with both Direct3D libraries loaded the
    // widgets live where the game draws.
    void ClaimProcessRoot();

    D3DWindow root_;
    D3DModalStack modal_;
    D3DMouseCapture capture_;
    D3DWindowRenderer* renderer_ = nullptr;
    HWND deviceWindow_ = nullptr;
    HCURSOR savedCursor_ = nullptr;
    bool cursorVisible_ = true;
    D3DWindow* openMenu_ = nullptr;
    D3DWindow* focus_ = nullptr;
    POINT last_ = {};
    POINT current_ = {};
    bool initialised_ = false;
    bool cursorInside_ = false;
    ImageRef cursorImage_ = kNoImage;
    D3DWindow* playerWindow_ = nullptr;
    int cursorShape_ = kCursorArrow;
    std::vector<std::function<void()>> nextFrame_;
    // What the tree paints into: the renderer, or the frame's recording.
    D3DWindowRenderer* painter_ = nullptr;
    D3DLayerCache layers_;
    unsigned frameNumber_ = 0;
    unsigned framesDrawn_ = 0;

private:
    int MouseRoutine(UINT message, WPARAM wParam, LPARAM lParam);
    int KeyRoutine(UINT message, WPARAM wParam, LPARAM lParam);
    void CursorRoutine();
    void UpdateCursorShape();
    void BeginDragOn(D3DWindow* window);
    void HoverTrack();
    HRESULT DrawCursor();
    void DestroyTree(D3DWindow* window);
};

// The process's framework; null before one is built and after it is gone.
D3DFramework* GetD3DFramework();
