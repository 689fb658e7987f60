// CommandHost: what the console needs of the program around it. The console answers its own
// commands (variables, help, cpu, clear, exit, quit; console_window.cpp) and looks every
// other command word up in the host's table, which the application's layers fill with
// theirs (console/command_table.h); "help" lists both. The application implements it.
#pragma once

class CommandTable;

class CommandHost {
public:
    // The host's own commands.
    virtual const CommandTable& commands() const = 0;
    // "quit": close the main window between frames, as its close button does.
    virtual void requestClose() = 0;
    // "set" or "rm" has changed the stored value name; a host that follows the value while
    // it runs reads it again. The default does nothing.
    virtual void storedValueChanged(const char* name) { (void)name; }

protected:
    ~CommandHost() = default;
};
