// The main window's widgets on Dear ImGui (see ui.h). The default font is fixed-pitch, which
// the console wants. Widgets that hold the keyboard focus claim the keyboard from the window
// (ui_context.h), as a focused control does on the desktop: Escape in the console or in a
// dialog then never reaches the window's own Escape handling.
#include "platform/ui.h"

#include <cstdio>
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/ui_context.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

// The default font's size and the default frame padding, which give the menu bar's height.
const float DEFAULT_FONT_PIXELS = 13.0f;

bool keyPressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

bool enterPressed() { return keyPressed(ImGuiKey_Enter) || keyPressed(ImGuiKey_KeyPadEnter); }

const ImGuiWindowFlags FIXED_PANE = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavFocus;

void beginFixedPane(const char* name, const UiRect& r, ImGuiWindowFlags extra)
{
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(r.width), static_cast<float>(r.height)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2, 2));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::Begin(name, nullptr, FIXED_PANE | extra);
}

void endFixedPane()
{
    ImGui::End();
    ImGui::PopStyleVar(3);
}

// Dialog units to pixels: a quarter of the average character width, an eighth of the height.
struct DialogUnits {
    float x, y;
    ImVec2 origin;  // the client area's top left inside the window
    ImVec2 at(int dx, int dy) const { return ImVec2(origin.x + dx * x, origin.y + dy * y); }
};

// The space a group box's title takes on its top line: the gap before it, the text, the gap after.
const float GROUP_TITLE_INSET = 6.0f;
const float GROUP_TITLE_GAP = 2.0f;

DialogUnits dialogUnits(const UiDialogView& view)
{
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    DialogUnits u;
    u.x = ImGui::CalcTextSize(ALPHABET).x / 52.0f / 4.0f;
    // The template was laid out for a narrow proportional font; in the UI's fixed-pitch font
    // a group box's title can be wider than its box ("Extended controls"). The units grow
    // until every title fits its box, keeping the template's proportions.
    for (int i = 0; i < view.groupCount; ++i) {
        const UiGroupBox& g = view.groups[i];
        const float title = GROUP_TITLE_INSET + ImGui::CalcTextSize(g.label).x + 2 * GROUP_TITLE_GAP +
                            GROUP_TITLE_INSET;
        if (g.width > 0 && title > g.width * u.x)
            u.x = title / static_cast<float>(g.width);
    }
    u.y = ImGui::GetFontSize() / 8.0f;
    u.origin = ImVec2(0, ImGui::GetFrameHeight());  // below the title bar
    return u;
}

void drawGroupBox(const UiGroupBox& g, const DialogUnits& u)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 base = ImGui::GetWindowPos();
    const ImVec2 p0 = u.at(g.x, g.y), p1 = u.at(g.x + g.width, g.y + g.height);
    const float half = ImGui::GetFontSize() * 0.5f;
    const ImVec2 a(base.x + p0.x, base.y + p0.y + half), b(base.x + p1.x, base.y + p1.y);
    const ImU32 line = ImGui::GetColorU32(ImGuiCol_Border);
    const float textStart = a.x + GROUP_TITLE_INSET;
    const float textEnd = textStart + ImGui::CalcTextSize(g.label).x;
    draw->AddLine(ImVec2(a.x, a.y), ImVec2(textStart - GROUP_TITLE_GAP, a.y), line);
    draw->AddLine(ImVec2(textEnd + GROUP_TITLE_GAP, a.y), ImVec2(b.x, a.y), line);
    draw->AddLine(ImVec2(b.x, a.y), b, line);
    draw->AddLine(b, ImVec2(a.x, b.y), line);
    draw->AddLine(ImVec2(a.x, b.y), a, line);
    draw->AddText(ImVec2(textStart, base.y + p0.y), ImGui::GetColorU32(ImGuiCol_Text), g.label);
}

// Whether this window (or a popup it opened) has the keyboard focus.
bool windowHasFocus()
{
    return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) ||
           ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
}

void centreNextWindow()
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

}  // namespace

// --- main menu bar ---

int uiMenuBarHeight()
{
    const ImGuiStyle style;  // the defaults the UI runs with
    return static_cast<int>(DEFAULT_FONT_PIXELS + 2.0f * style.FramePadding.y + 0.5f);
}

void menuLabel(const char* text, char* label, int labelSize, const char** shortcut)
{
    if (shortcut)
        *shortcut = nullptr;
    int n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\t') {
            if (shortcut)
                *shortcut = p + 1;
            break;
        }
        if (*p == '&') {
            if (p[1] != '&')
                continue;  // an access-key mark
            ++p;           // "&&" stands for one '&'
        }
        if (n < labelSize - 1)
            label[n++] = *p;
    }
    if (labelSize > 0)
        label[n] = '\0';
}

int drawMainMenuBar(const std::vector<UiMenu>& menus)
{
    int chosen = 0;
    if (!ImGui::BeginMainMenuBar())
        return 0;
    char label[256];
    for (const UiMenu& menu : menus) {
        menuLabel(menu.title.c_str(), label, sizeof label, nullptr);
        if (!ImGui::BeginMenu(label))
            continue;
        int closedDepth = 0;  // nesting depth of submenus that are not open
        int depth = 0;
        for (const UiMenuEntry& e : menu.entries) {
            if (e.kind == UiEntryKind::SUBMENU_END) {
                if (closedDepth > 0)
                    --closedDepth;
                else if (depth > 0) {
                    ImGui::EndMenu();
                    --depth;
                }
                continue;
            }
            if (closedDepth > 0) {
                if (e.kind == UiEntryKind::SUBMENU)
                    ++closedDepth;
                continue;
            }
            switch (e.kind) {
            case UiEntryKind::SEPARATOR: ImGui::Separator(); break;
            case UiEntryKind::SUBMENU:
                menuLabel(e.text.c_str(), label, sizeof label, nullptr);
                if (ImGui::BeginMenu(label))
                    ++depth;
                else
                    ++closedDepth;
                break;
            case UiEntryKind::COMMAND: {
                const char* shortcut = nullptr;
                menuLabel(e.text.c_str(), label, sizeof label, &shortcut);
                ImGui::PushID(e.id);
                if (ImGui::MenuItem(label, shortcut, e.checked))
                    chosen = e.id;
                ImGui::PopID();
                break;
            }
            case UiEntryKind::SUBMENU_END: break;
            }
        }
        while (depth-- > 0)
            ImGui::EndMenu();
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
    // An open menu holds the keyboard: Escape closes it, not the program.
    if (ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup)) {
        uiClaimKeyboard();
        if (keyPressed(ImGuiKey_Escape))
            ImGui::ClosePopupsExceptModals();
    }
    return chosen;
}

// --- console controls ---

namespace {

struct RecallRequest {
    UiLineRecall recall;
    void* context;
};

// The input's history callback: the line the console recalls replaces the one being edited.
int recallLine(ImGuiInputTextCallbackData* data)
{
    const RecallRequest* request = static_cast<const RecallRequest*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory || !request->recall)
        return 0;
    const int step = data->EventKey == ImGuiKey_UpArrow ? -1 : 1;
    const char* line = request->recall(request->context, step, data->Buf);
    if (line) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, line);
    }
    return 0;
}

}  // namespace

int drawConsoleInput(const UiRect& r, char* buffer, int capacity, bool takeFocus, UiLineRecall recall,
                     void* recallContext)
{
    static bool wasActive = false;
    static char kept[4096];
    int key = 0;
    beginFixedPane("##consoleInput", r, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // Escape makes the input revert to the text it had when editing began; the console keeps
    // what was typed, so the text is put back afterwards.
    const bool escape = wasActive && keyPressed(ImGuiKey_Escape);
    const int keep = capacity < static_cast<int>(sizeof kept) ? capacity : static_cast<int>(sizeof kept);
    if (escape)
        std::snprintf(kept, static_cast<size_t>(keep), "%s", buffer);
    if (takeFocus)
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1.0f);
    RecallRequest request = {recall, recallContext};
    const bool entered = ImGui::InputText("##line", buffer, static_cast<size_t>(capacity),
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                                          recallLine, &request);
    const bool paging = wasActive && !escape;
    wasActive = ImGui::IsItemActive();
    if (entered) {
        key = VK_RETURN;
        ImGui::SetKeyboardFocusHere(-1);  // Enter ends editing; the next command goes here too
    } else if (escape) {
        std::snprintf(buffer, static_cast<size_t>(keep), "%s", kept);
        key = VK_ESCAPE;
        wasActive = false;
    } else if (paging && keyPressed(ImGuiKey_PageUp)) {
        key = VK_PRIOR;
    } else if (paging && keyPressed(ImGuiKey_PageDown)) {
        key = VK_NEXT;
    }
    endFixedPane();
    return key;
}

int drawConsoleOutput(const UiRect& r, const char* text, int length, int scrollToLine, int pages)
{
    int key = 0;
    beginFixedPane("##consoleOutput", r, ImGuiWindowFlags_AlwaysVerticalScrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::TextUnformatted(text, text + length);  // the font skips the CR of each CR LF
    ImGui::PopStyleVar();
    if (scrollToLine >= 0)
        ImGui::SetScrollY(static_cast<float>(scrollToLine) * ImGui::GetTextLineHeight());
    if (ImGui::IsWindowFocused()) {
        uiClaimKeyboard();
        if (keyPressed(ImGuiKey_Escape))
            key = VK_ESCAPE;
        if (keyPressed(ImGuiKey_PageUp))
            pages = -1;
        else if (keyPressed(ImGuiKey_PageDown))
            pages = 1;
    }
    if (pages != 0) {
        // A page is the lines in view but one, so that one line stays visible across the step.
        const float line = ImGui::GetTextLineHeight();
        const float page = ImGui::GetWindowHeight() - line > line ? ImGui::GetWindowHeight() - line : line;
        const float y = ImGui::GetScrollY() + static_cast<float>(pages) * page;
        ImGui::SetScrollY(y < 0 ? 0 : (y > ImGui::GetScrollMaxY() ? ImGui::GetScrollMaxY() : y));
    }
    endFixedPane();
    return key;
}

// --- dialog windows ---

UiDialogResult drawDialogWindow(const UiDialogView& v)
{
    UiDialogResult result = UiDialogResult::OPEN;
    bool open = true;
    centreNextWindow();
    ImGui::Begin(v.title, &open,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_AlwaysAutoResize);
    const DialogUnits u = dialogUnits(v);
    // The window's extent: a dummy item at the template's lower right corner.
    ImGui::SetCursorPos(u.at(v.width, v.height));
    ImGui::Dummy(ImVec2(0, 0));

    for (int i = 0; i < v.groupCount; ++i)
        drawGroupBox(v.groups[i], u);
    for (int i = 0; i < v.comboCount; ++i) {
        const UiComboBox& c = v.combos[i];
        ImGui::SetCursorPos(u.at(c.labelX, c.labelY));
        ImGui::TextUnformatted(c.label);
        ImGui::SetCursorPos(u.at(c.x, c.y));
        ImGui::SetNextItemWidth(c.width * u.x);
        ImGui::PushID(i);
        const int rows = static_cast<int>((c.dropHeight * u.y) / ImGui::GetTextLineHeightWithSpacing());
        ImGui::Combo("##list", c.selection, v.items, v.itemCount, rows > 4 ? rows : 4);
        ImGui::PopID();
    }
    ImGui::SetCursorPos(u.at(v.sliderX, v.sliderY));
    ImGui::SetNextItemWidth(v.sliderWidth * u.x);
    ImGui::SliderInt("##slider", v.sliderValue, v.sliderMin, v.sliderMax, "%d", ImGuiSliderFlags_AlwaysClamp);

    const ImVec2 buttonSize(v.buttonWidth * u.x, v.buttonHeight * u.y);
    ImGui::SetCursorPos(u.at(v.okX, v.okY));
    if (ImGui::Button("OK", buttonSize))
        result = UiDialogResult::OK;
    ImGui::SetCursorPos(u.at(v.cancelX, v.cancelY));
    if (ImGui::Button("Cancel", buttonSize))
        result = UiDialogResult::CANCEL;

    if (windowHasFocus()) {
        uiClaimKeyboard();
        const bool popup = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
        if (!popup && keyPressed(ImGuiKey_Escape))
            result = UiDialogResult::CANCEL;
        else if (!popup && enterPressed() && !ImGui::IsAnyItemActive())
            result = UiDialogResult::OK;  // OK is the default button
    }
    ImGui::End();
    if (!open)
        result = UiDialogResult::CANCEL;
    return result;
}

bool drawMessageWindow(const char* title, const char* text)
{
    bool open = true;
    centreNextWindow();
    ImGui::Begin(title, &open,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    // The information mark: an "i" in a circle.
    const float size = ImGui::GetFontSize() * 1.6f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 centre(at.x + size * 0.5f, at.y + size * 0.5f);
    draw->AddCircleFilled(centre, size * 0.5f, IM_COL32(40, 90, 200, 255));
    const ImVec2 i = ImGui::CalcTextSize("i");
    draw->AddText(ImVec2(centre.x - i.x * 0.5f, centre.y - i.y * 0.5f), IM_COL32_WHITE, "i");
    ImGui::Dummy(ImVec2(size, size));
    ImGui::SameLine();
    ImGui::TextUnformatted(text);
    ImGui::Spacing();
    if (ImGui::Button("OK", ImVec2(80, 0)))
        open = false;
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) {
        uiClaimKeyboard();
        if (keyPressed(ImGuiKey_Escape) || enterPressed())
            open = false;
    }
    ImGui::End();
    return open;
}

}  // namespace platform
