#pragma once
// Lines for the person at the terminal. The plug-in's texts are Windows-1252; a console
// gets them as UTF-16, a pipe or file as UTF-8.

#include <string>

class Console {
public:
    static void Line(const std::string& ansiText);
};
