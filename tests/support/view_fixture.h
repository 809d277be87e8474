// Views on memory bitmaps: a test window is a canvas of the given size in pixels whose pixel
// window the view draws into; it counts refreshes and records the areas an unbuffered view asks
// it to redraw. Windows, views and the window hooks go when the test ends.
#pragma once

#include <memory>
#include <vector>

#include "tests/support/model_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

struct TestWindow {
    TestWindow(int w, int h) : canvas(w, h)
    {
        background = CreateSolidBrush(RGB(255, 255, 255));
        canvas.px->bgBrush = reinterpret_cast<HBRUSH__*>(background);
    }
    ~TestWindow()
    {
        canvas.px->bgBrush = nullptr;
        DeleteObject(background);
    }
    MemCanvas canvas;
    HBRUSH background;
    int refreshes = 0;
    std::vector<std::pair<RectValue, int32_t>> redrawn;
    std::vector<Snapper*> forgotten;
};

class ViewTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ViewWindowHooks hooks {};
        hooks.pixWindow = [](CanvasWindow* w) { return Of(w)->canvas.px; };
        hooks.pixelSize = [](CanvasWindow* w, double* width, double* height) {
            *width = Of(w)->canvas.width;
            *height = Of(w)->canvas.height;
        };
        hooks.refresh = [](CanvasWindow* w) { Of(w)->refreshes++; };
        hooks.redrawRect = [](CanvasWindow* w, RectValue box, int32_t mode) {
            Of(w)->redrawn.push_back({box, mode});
        };
        hooks.forgetObj = [](CanvasWindow* w, Snapper* obj) { Of(w)->forgotten.push_back(obj); };
        SetViewWindowHooks(&hooks);
    }

    void TearDown() override
    {
        ModelTest::TearDown();
        windows_.clear();
    }

    static TestWindow* Of(CanvasWindow* w) { return reinterpret_cast<TestWindow*>(w); }
    static CanvasWindow* AsCanvas(TestWindow* w) { return reinterpret_cast<CanvasWindow*>(w); }
    static TestWindow* WindowOf(const View* view) { return Of(view->window); }

    // A view of a w by h pixel window at the zoom (pixels per metre), origin (0, 0).
    View* MakeView(int w, int h, double zoom, bool grid = true)
    {
        windows_.push_back(std::make_unique<TestWindow>(w, h));
        View* view = NewView(AsCanvas(windows_.back().get()));
        if (grid) NewViewGrid(view);
        SetViewZoom(view, zoom);
        TrackView(view);
        return view;
    }

    // An object of the class shown in the view at p.
    Snapper* Show(View* view, SnapperClass* klass, double x, double y, double rot = 0,
                  int layer = 4)
    {
        Snapper* obj = Make(klass, x, y, rot, layer);
        InsertAndShow(view, obj, MakePoint(x, y), rot);
        return obj;
    }

private:
    std::vector<std::unique_ptr<TestWindow>> windows_;
};
