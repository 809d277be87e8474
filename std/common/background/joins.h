// Where the picture objects meet the rest of the program at start-up: pictures dropped on the
// drawing (also through a shortcut) become drawing images at the drop point, and the package's
// dialog registry opens their set-up dialogs. The kernel's File > Import > Picture route is
// filled by the program (kernel/prog).
#pragma once

void InstallPictureJoins();
