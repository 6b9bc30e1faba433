#pragma once
// Answers the common Save As dialog that the constructing thread is about to show. A second
// thread waits for it, records its title and the proposed file name, then types a path and
// presses Save, or presses Cancel. An overwrite question that follows is answered with the
// chosen button; after No the dialog stays open, as it would for a user, and the driver
// cancels it so that the call returns. A dialog that stays open past the timeout is
// cancelled, so a test fails instead of hanging in the modal loop.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class FileDialogDriver {
public:
    enum class Action { Save, Cancel };
    // Runs on the driver's thread once the dialog is recorded, before the driver acts on it.
    using Prepare = std::function<void(HWND hDialog)>;

    FileDialogDriver(Action action, std::string typedName = {}, int nOverwriteAnswer = IDNO,
                     Prepare prepare = {}, DWORD dwTimeoutMs = 20000);
    ~FileDialogDriver();
    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;

    // Call once the dialog call returned: joins the thread. Empty when the dialog was found
    // and answered as asked; otherwise what went wrong (a greyed-out button is never
    // pressed: the driver cancels instead). A call that the watchdog cannot end ends the
    // process with exit code 3.
    std::string Finish();

    // What the driver saw; read after Finish.
    const std::string& Title() const { return m_title; }
    const std::string& ProposedName() const { return m_proposed; }
    bool OverwriteAsked() const { return m_bQuestion; }
    const std::string& QuestionText() const { return m_questionText; }

private:
    void Run();
    void Act(HWND hDialog);
    bool AnswerQuestion(HWND hDialog);
    HWND FindFileDialog() const;
    HWND FindBoxOwnedBy(HWND hDialog) const;
    void Abandon();

    Action m_action;
    std::string m_typed;
    int m_nAnswer;
    Prepare m_prepare;
    DWORD m_dwTimeoutMs;
    DWORD m_dwUiThread;
    DWORD m_dwStart = 0;
    std::string m_error;
    std::string m_title;
    std::string m_proposed;
    bool m_bQuestion = false;
    std::string m_questionText;
    std::atomic<bool> m_bReturned{false};
    std::thread m_thread;
};
