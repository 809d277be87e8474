// The spotlight's handles (SpotlightSnapClass): the target handle swings the light about the
// lamp, the lamp handle moves the lamp while the target stays, the back handle moves it while
// the lit spot keeps its size, the two edge handles widen or narrow the cone. Letting go of the
// target handle aims the light at the standing height of the object under the target.
#pragma once

void InitSpotlightSnapClass();
