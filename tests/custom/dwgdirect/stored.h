// An exchange model through its stored form, as a drawing file holds it: the bytes it saves and
// a model read back from them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/support/temp_dir.h"

inline std::string StoredModel(const CRoot& root)
{
    TempDir dir("dwgstored");
    const std::string path = (dir.path() / "root.bin").string();
    const int saved = GetBinFileMode();
    SetBinFileMode(1);
    EXPECT_TRUE(BinOpen(path.c_str(), "wb"));
    root.Save();
    EXPECT_EQ(BinClose(), 0);
    SetBinFileMode(saved);
    return ReadBytes(path);
}

inline std::unique_ptr<CRoot> ModelFromStored(const std::string& bytes)
{
    TempDir dir("dwgstored");
    const std::filesystem::path file = dir.path() / "root.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    const int saved = GetBinFileMode();
    SetBinFileMode(1);
    EXPECT_TRUE(BinOpen(file.string().c_str(), "rb"));
    std::string why;
    std::unique_ptr<CRoot> root(LoadDwgModel(&why));
    BinClose();
    SetBinFileMode(saved);
    EXPECT_NE(root, nullptr) << why;
    return root;
}
