#pragma once
// Answers, while it lives, the message boxes of this process that carry one caption, and
// records their texts. Other dialogs and boxes are left alone: a Save As dialog and its own
// overwrite question stay with the driver that runs them. Texts are read with a time limit,
// so the answerer never waits on a thread that does not pump.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CaptionedBoxAnswerer {
public:
    CaptionedBoxAnswerer(std::string caption, int nAnswer);
    ~CaptionedBoxAnswerer();
    CaptionedBoxAnswerer(const CaptionedBoxAnswerer&) = delete;
    CaptionedBoxAnswerer& operator=(const CaptionedBoxAnswerer&) = delete;

    // The texts of the boxes answered so far, in order.
    std::vector<std::string> Texts() const;

private:
    void Run();

    std::string m_caption;
    int m_nAnswer;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};
