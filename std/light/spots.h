// The spot rack and its spots. A rack is two rails that join end to end, lie on wall lines and
// across superdraw lines, and stretch only while nothing is connected; a spot hangs across the
// rails at the nearest free place of the front rail and takes the rack's height, and a height
// given to one spot reaches the rack and every spot on it. A spot's radius handle sizes the
// circle it lights, shown while it is selected.
#pragma once

void InitSpotSnapClass();
void InitSpotRackClass();
void InitSpotClass();
