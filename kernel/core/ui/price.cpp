#include "kernel/core/ui/price.h"

#include "kernel/basic/timer.h"
#include "kernel/core/ui/curdrawing.h"

namespace {
int32_t gPriceStale = 0;
int32_t gInterrupted = 0;
double gLastInputTime = 0;
}  // namespace

void InvalidatePrice()
{
    gPriceStale = 1;
    ShowPriceStatus(RoundReal(GetDrawingPrice()), 0);
}

int32_t IsPriceStale() { return gPriceStale; }
void SetPriceStale(int32_t stale) { gPriceStale = stale ? 1 : 0; }

void NoteUserActivity()
{
    gInterrupted = 1;
    gLastInputTime = GetTimeMs();
}

int32_t IsRecalcInterrupted() { return gInterrupted; }
void SetRecalcInterrupted(int32_t flag) { gInterrupted = flag ? 1 : 0; }
double GetLastInputTime() { return gLastInputTime; }
