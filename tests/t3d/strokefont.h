// Every character the stroke font draws (Latin-1), for the tests of its glyphs and its sample.
#pragma once

#include <string>

inline const std::string kStrokeFontCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!',-_./\\:;?[]|"
    "\xC4\xC5\xD6\xE4\xE5\xF6\xAF\xB7\xBF";
