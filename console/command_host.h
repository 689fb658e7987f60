// CommandHost: what the console needs of the program around it. The console's own commands
// (variables, help, cpu, clear, exit) are answered here in console/; every other command line
// goes to the host, "quit" asks it to close, and "help" lists the host's own commands too.
// The application implements it.
#pragma once

class TextString;

class CommandHost {
public:
    // Answers a command the console does not know itself; false when the host does not
    // know it either (the console then answers "Invalid command…").
    virtual bool handleApiCommand(const char* commandLine, TextString& result) = 0;
    // "quit": close the main window between frames, as its close button does.
    virtual void requestClose() = 0;
    // "help": the host appends its own commands after the console's, in the same form (an
    // empty line, a heading, then each command padded to 16 characters, "- " and what it
    // does, every line ended by CR LF). The default adds nothing.
    virtual void describeCommands(TextString& help) { (void)help; }
    // "set" or "rm" has changed the stored value name; a host that follows the value while
    // it runs reads it again. The default does nothing.
    virtual void storedValueChanged(const char* name) { (void)name; }

protected:
    ~CommandHost() = default;
};
