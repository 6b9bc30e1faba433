#pragma once
// One find through a file of any size, a slice at a time so that the caller can paint, show
// progress and stop between slices. Each slice is read with the needle's length less one
// (and, for UTF-8 folding, the byte before it) beyond its starts, so a match that lies across
// two views of the file is found without a copy.
//
// Forward: the first match that starts at or after nFrom. Backward: the last match that ends
// at or before nFrom. Matches start on the needle's unit grid.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/modes/FindNeedle.h"

class FindSource;

class TextFind {
public:
    enum class State { Running, Found, NotFound, ReadFailed };
    // A longer needle is refused (NotFound at once): the box's text is far shorter.
    static constexpr uint32_t kMaxNeedle = 4096;

    TextFind(const FindNeedle& needle, int64_t nFileSize, int64_t nFrom, bool bForward);

    // Searches the starts of one slice of about nSliceBytes; Running while there are more.
    State Step(FindSource& source, uint32_t nSliceBytes);
    State GetState() const { return m_state; }
    int64_t MatchOffset() const { return m_nMatch; }
    uint32_t MatchLength() const { return static_cast<uint32_t>(m_needle.size()); }
    // The part of the searched range walked so far, 0..100.
    int Percent() const;

private:
    uint8_t FoldAt(uint8_t nBefore, uint8_t b) const;
    bool IsExact(size_t k) const { return !m_exact.empty() && m_exact[k] != 0; }
    bool MatchesAt(const uint8_t* p, uint8_t nBefore) const;
    // The first (or last) match in p's starts [0, nStarts) on the grid; -1 for none. p[-1]
    // is readable when the fold looks back and bHaveBefore.
    int64_t ScanForward(const uint8_t* p, uint32_t nStarts, bool bHaveBefore) const;
    int64_t ScanBackward(const uint8_t* p, uint32_t nStarts, bool bHaveBefore) const;
    // The values the needle's unit at byte k matches in the file (a letter in its cases): the
    // count, the values in pValues[0..1] when it is 1 or 2 (repeated for 1); 3 for more.
    unsigned ValuesAt(size_t k, uint16_t* pValues) const;
    // Picks the anchor from the first slice's bytes: the needle unit with at most two values that
    // is rarest there. The scans look for the anchor many bytes at a time and try a match only
    // where it is.
    void ChooseAnchor(const uint8_t* p, uint32_t nBytes);

    std::vector<uint8_t> m_needle;
    std::vector<uint8_t> m_folded;  // the needle folded (for UTF-8, each byte after its own)
    std::vector<uint8_t> m_exact;   // ByteTable: the needle's bytes that do not fold; empty: none
    unsigned m_nUnit;
    FindNeedle::Fold m_fold;
    const uint8_t* m_pByteFold;
    const uint16_t* m_pUnitFold;
    bool m_bForward;
    State m_state;
    int64_t m_nFirst;  // forward: the next start to search; backward: the lowest start
    int64_t m_nLast;   // forward: the highest start; backward: the next (highest) start
    int64_t m_nBegin;  // the range's first start, or its last backward, for the progress
    int64_t m_nMatch;
    bool m_bAnchorChosen;
    uint32_t m_nAnchor;        // the anchor's byte offset in the needle
    unsigned m_nAnchorCount;   // 0: no anchor, every start is tried
    uint16_t m_anchor[2];
};
