// The program's heap in its cells mode (run with ZR_HEAP=cells): small blocks in cells, larger ones
// and the C library's own blocks passed through, realloc keeping the contents across sizes, and
// blocks shared between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernel/basic/smallheap.h"

namespace {

void Fill(void* p, size_t n, unsigned seed)
{
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; i++) b[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* p, size_t n, unsigned seed)
{
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i++)
        if (b[i] != static_cast<unsigned char>(seed + i * 7)) return false;
    return true;
}

}  // namespace

TEST(SmallHeap, SmallBlocksAreAlignedCellsThatDoNotOverlap)
{
    ASSERT_EQ(CurrentHeapMode(), HeapMode::Cells);
    std::vector<void*> blocks;
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 255u, 256u}) {
        void* p = std::malloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(IsHeapCell(p)) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
        Fill(p, size, static_cast<unsigned>(size));
        blocks.push_back(p);
    }
    size_t k = 0;
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 255u, 256u})
        EXPECT_TRUE(Holds(blocks[k++], size, static_cast<unsigned>(size))) << size;
    for (void* p : blocks) std::free(p);
    void* large = std::malloc(257);
    EXPECT_FALSE(IsHeapCell(large));
    std::free(large);
    int* object = new int(5);
    EXPECT_TRUE(IsHeapCell(object));
    delete object;
}

TEST(SmallHeap, ReallocKeepsTheContentsBetweenCellsAndLargeBlocks)
{
    // Grows through cell sizes into a large block, which stays with the C library when it
    // shrinks again.
    ASSERT_EQ(CurrentHeapMode(), HeapMode::Cells);
    const size_t sizes[] = {8, 24, 24, 200, 256, 4000, 100000, 300, 40, 1};
    void* p = nullptr;
    size_t held = 0;
    bool wentLarge = false;
    for (size_t size : sizes) {
        wentLarge = wentLarge || size > 256;
        p = std::realloc(p, size);
        ASSERT_NE(p, nullptr) << size;
        const size_t kept = held < size ? held : size;
        EXPECT_TRUE(Holds(p, kept, 3)) << size;
        Fill(p, size, 3);
        held = size;
        EXPECT_EQ(IsHeapCell(p), !wentLarge) << size;
    }
    EXPECT_EQ(std::realloc(p, 0), nullptr);
}

TEST(SmallHeap, CallocZeroesReusedCellsAndRefusesOverflow)
{
    for (int round = 0; round < 3; round++) {
        std::vector<void*> blocks;
        for (int i = 0; i < 200; i++) {
            void* p = std::malloc(48);
            Fill(p, 48, 9);
            blocks.push_back(p);
        }
        for (void* p : blocks) std::free(p);
        for (int i = 0; i < 200; i++) {
            auto* z = static_cast<unsigned char*>(std::calloc(6, 8));
            ASSERT_NE(z, nullptr);
            for (int b = 0; b < 48; b++) ASSERT_EQ(z[b], 0) << i << " " << b;
            blocks[static_cast<size_t>(i)] = z;
        }
        for (void* p : blocks) std::free(p);
    }
    volatile size_t huge = SIZE_MAX / 2;  // beyond any size, asked at run time
    EXPECT_EQ(std::calloc(huge, 4), nullptr);
}

TEST(SmallHeap, BlocksOfTheCLibraryItselfGoBackToIt)
{
    char* copy = _strdup("a text the C library copied");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(IsHeapCell(copy));
    copy = static_cast<char*>(std::realloc(copy, 200));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "a text the C library copied");
    std::free(copy);
}

// Cells made while zone 1 is set lie on pages of their own, and a cell given back goes to its
// own zone's pages whichever zone is set.
TEST(SmallHeap, ZonesKeepTheirCellsOnPagesApart)
{
    ASSERT_EQ(CurrentHeapMode(), HeapMode::Cells);
    auto page = [](const void* p) { return reinterpret_cast<uintptr_t>(p) >> 16; };
    std::vector<void*> plain, apart;
    for (int i = 0; i < 3000; i++) plain.push_back(std::malloc(48));
    EXPECT_EQ(SetHeapZone(1), 0);
    for (int i = 0; i < 3000; i++) {
        apart.push_back(std::malloc(i % 2 ? 48 : 200));
        Fill(apart.back(), 48, static_cast<unsigned>(i));
    }
    EXPECT_EQ(SetHeapZone(0), 1);
    for (int i = 0; i < 3000; i++) plain.push_back(std::malloc(48));
    std::set<uintptr_t> plainPages, apartPages;
    for (void* p : plain) plainPages.insert(page(p));
    for (void* p : apart) apartPages.insert(page(p));
    for (uintptr_t p : apartPages) EXPECT_EQ(plainPages.count(p), 0u);
    // Freed while zone 0 is set: zone 0 does not take them again, zone 1 does.
    for (size_t i = 1; i < apart.size(); i += 2) std::free(apart[i]);
    for (int i = 0; i < 1500; i++) {
        plain.push_back(std::malloc(48));
        EXPECT_EQ(apartPages.count(page(plain.back())), 0u);
    }
    SetHeapZone(1);
    void* again = std::malloc(48);
    EXPECT_EQ(apartPages.count(page(again)), 1u);
    // Grown out of its cell size, a block keeps its bytes.
    void* grown = std::realloc(apart[0], 240);
    EXPECT_TRUE(Holds(grown, 48, 0));
    apart[0] = grown;
    EXPECT_EQ(SetHeapZone(7), 1);
    EXPECT_EQ(SetHeapZone(0), 0);
    std::free(again);
    for (size_t i = 0; i < apart.size(); i += 2) std::free(apart[i]);
    for (void* p : plain) std::free(p);
}

TEST(SmallHeap, ThreadsShareTheHeap)
{
    // Each thread makes and frees blocks, and frees the blocks another thread made.
    constexpr int kThreads = 4, kBlocks = 20000;
    std::vector<std::vector<std::string*>> made(kThreads);
    std::vector<std::thread> threads;
    std::atomic<int> spoilt {0};
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &made] {
            for (int i = 0; i < kBlocks; i++) {
                made[static_cast<size_t>(t)].push_back(
                    new std::string(static_cast<size_t>(20 + i % 150), static_cast<char>('a' + t)));
                if (i % 3 == 0) std::free(std::malloc(static_cast<size_t>(i % 250)));
            }
        });
    for (auto& th : threads) th.join();
    threads.clear();
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &made, &spoilt] {
            for (std::string* s : made[static_cast<size_t>((t + 1) % kThreads)]) {
                if (s->find_first_not_of(static_cast<char>('a' + (t + 1) % kThreads)) !=
                    std::string::npos)
                    spoilt++;
                delete s;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(spoilt.load(), 0);
}
