// The graph layer fills the print language's graph operators: drawing, measuring and deleting
// graph values of templates.
#pragma once

void RegisterPssGraphLayer();
