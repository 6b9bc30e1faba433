#pragma once
// Answers the message boxes that this process shows while it lives: a second thread finds
// each one, records its caption and text, and presses a button. Tests use it to read the
// system's own texts without hanging on a modal loop.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxWatcher {
public:
    struct Box {
        std::string caption;
        std::string text;
        HWND owner;
        std::vector<int> buttons;  // the ids of its shown buttons, left to right
        bool icon = false;         // whether it shows an icon
    };
    // The button to press, chosen from what the box shows.
    using Answer = std::function<int(const Box&)>;

    // With a caption, only boxes that carry it are answered; other boxes and dialogs (a Save As
    // dialog's own overwrite question) stay with whoever drives them.
    explicit MessageBoxWatcher(int nAnswer = IDOK, std::string onlyCaption = std::string());
    MessageBoxWatcher(Answer answer, std::string onlyCaption);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<Box> Boxes() const;

private:
    void Run();
    bool AnswerOne();

    Answer m_answer;
    std::string m_onlyCaption;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_mutex;
    std::vector<Box> m_boxes;
    std::vector<HWND> m_answered;
    std::thread m_thread;
};
