// CommandHost: what the console needs of the program around it. The console's own commands
// (variables, help, cpu, clear, exit) are answered here in console/; every other command line
// goes to the host, and "quit" asks it to close. The application implements it.
#pragma once

class TextString;

class CommandHost {
public:
    // Answers a command the console does not know itself; false when the host does not
    // know it either (the console then answers "Invalid command…").
    virtual bool handleApiCommand(const char* commandLine, TextString& result) = 0;
    // "quit": close the main window between frames, as its close button does.
    virtual void requestClose() = 0;

protected:
    ~CommandHost() = default;
};
