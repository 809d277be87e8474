// Gables with their own vertical (or any) line attaches, accessories snapped onto them at chosen
// heights, snap-type lists; on top of the headless object model.
#pragma once

#include <initializer_list>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "tests/support/model_fixture.h"

class LineTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        EnsureAttachLineSymbols();
        // Floor and roof items are made of the root class.
        NewSnapperClass("ZR", "BasicClass", nullptr, nullptr, nullptr);
        owner_ = MakeClass("Gable");
        shelf_ = MakeClass("Shelf");
        Snap* s = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0, 0, kPi, &zt::left, &zn::left);
        PutClassSnaps(shelf_, s, 0.5, nullptr);
    }
    void TearDown() override
    {
        DropPendingJoins();
        for (pseq* s : seqs_) DeleteSeq(s);
        seqs_.clear();
        ModelTest::TearDown();
    }

    // An owner at (x, y) turned by rot with one line attach per given line (local coordinates).
    struct LineSpec {
        double x0, y0, x1, y1;
        double angle;
        double step;
        EnumSym type;
    };
    Snapper* Owner(double x, double y, double rot, std::initializer_list<LineSpec> lines)
    {
        Snapper* obj = Make(owner_, x, y, rot);
        Attach* first = nullptr;
        Attach* last = nullptr;
        static zname* const names[] = {&zn::left, &zn::right, &zn::top, &zn::bottom};
        int i = 0;
        for (const LineSpec& l : lines) {
            last =
                AttachLineXY(last, names[i++ % 4], l.x0, l.y0, l.x1, l.y1, l.angle, l.step, l.type);
            if (!first) first = last;
        }
        PutObjAttaches(obj, first);
        PutAttachOwners(obj);
        return obj;
    }
    // A vertical gable line from (x, y0) to (x, y1), facing left, of type left.
    Snapper* Gable(double x, double y0, double y1, double step = 0.032)
    {
        return Owner(x, y0, 0, {{0, 0, 0, y1 - y0, kPi, step, &zt::left}});
    }
    static Attach* Line(Snapper* obj, int index = 0)
    {
        Attach* a = obj->attach;
        while (a && index-- > 0) a = a->next;
        return a;
    }
    // An accessory whose snap sits on the gable's first line at the drawing point.
    Snapper* Shelf(Snapper* gable, double x, double y)
    {
        Snapper* obj = Make(shelf_, x, y, 0);
        ConnectSnap(obj, gable, obj->snap, &zg::dflt);
        return obj;
    }
    pseq* Types(std::initializer_list<EnumSym> types)
    {
        pseq* s = NewPSeq(4);
        for (EnumSym t : types) AppendPSeq(s, const_cast<void*>(t));
        seqs_.push_back(s);
        return s;
    }
    static ::testing::AssertionResult Near(PointValue p, double x, double y, double tol = 1e-9)
    {
        if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << p.x << ", " << p.y << ") is not (" << x << ", " << y << ")";
    }

    SnapperClass* owner_ = nullptr;
    SnapperClass* shelf_ = nullptr;

private:
    std::vector<pseq*> seqs_;
};
