#pragma once
// The host's main window: the ROMs of the collection in a report list view (number, name,
// size), the plug-in's entry in each ROM's pop-up menu (right click, Shift+F10, or Enter),
// and a status bar for what the host's callbacks were asked to do.

#include <windows.h>

#include <functional>
#include <string>

#include "host/PluginModule.h"
#include "host/RomCollection.h"

class MainWindow {
public:
    // Around each call of the plug-in's entry: the demo driver starts before it and the report
    // is made after it.
    typedef std::function<void(const RomEntry&)> ClickHook;

    static constexpr int kListId = 100;
    static constexpr int kStatusId = 101;

    MainWindow(const RomCollection& roms, PluginModule& plugin);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(HINSTANCE hInstance, const std::string& collectionFolder);
    HWND Handle() const { return m_hwnd; }

    void SetStatus(const std::string& text);
    void SetClickHooks(ClickHook before, ClickHook after);
    // Selects the ROM and chooses its pop-up entry once the message loop runs, exactly as a
    // click on the menu does.
    void ChooseEntryLater(int index);
    // Runs fn once from the message loop after ms milliseconds (the window has repainted by then).
    void RunLater(UINT ms, std::function<void()> fn);
    // Closes the window; the message loop then ends with exitCode.
    void Close(int exitCode);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void FillList(const std::string& collectionFolder);
    void Layout();
    int SelectedIndex() const;
    void Select(int index);
    void ShowPopupMenu(LPARAM screenPoint);
    void ChooseEntry(int index);

    const RomCollection& m_roms;
    PluginModule& m_plugin;
    HWND m_hwnd = nullptr;
    HWND m_list = nullptr;
    HWND m_status = nullptr;
    bool m_inPlugin = false;
    int m_exitCode = 0;
    ClickHook m_before;
    ClickHook m_after;
    std::function<void()> m_later;
};
