// Labels that show a resource key where its text belongs.
#pragma once

#include <cctype>
#include <string>

// A label that could be a resource key: one word of letters and digits (the "&" of a shortcut
// and a trailing "..." aside) that begins with a letter; "1:50" and "- 45" are not.
inline bool IsKeyLike(std::string label)
{
    std::erase(label, '&');
    if (label.size() > 3 && label.ends_with("...")) label.resize(label.size() - 3);
    if (label.empty() || !std::isalpha(static_cast<unsigned char>(label[0]))) return false;
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// What a user sees when a text is missing: a key-like word that joins words by capitals
// ("CutItem", "DravikRange"), which no shipped text does.
inline bool LooksLikeBareKey(const std::string& label)
{
    if (!IsKeyLike(label)) return false;
    for (size_t i = 1; i < label.size(); ++i)
        if (std::islower(static_cast<unsigned char>(label[i - 1])) &&
            std::isupper(static_cast<unsigned char>(label[i])))
            return true;
    return false;
}
