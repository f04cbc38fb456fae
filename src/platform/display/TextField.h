// Text fields: plain or HTML text (with an optional style sheet), a default format, box
// size with auto-size and word wrap, metrics (textWidth, textHeight, numLines), links that
// raise link events, and input fields with focus, caret, maxChars, restrict and password
// masking. The laid-out text is cached and rebuilt only when text, format or width change;
// setting a value the field already has changes nothing (no new layout, nothing redrawn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/display/HtmlText.h"
#include "platform/display/StyleSheet.h"
#include "platform/display/TextFormat.h"

namespace platform {

class TextLayout;

enum class AutoSize : std::uint8_t { None, Left, Center, Right };
enum class TextFieldType : std::uint8_t { Dynamic, Input };

// The usual character-set syntax of input fields: characters and ranges ("0-9a-z"), "\"
// escapes the next character ("\-"), and "^" switches to excluding what follows (and back).
// An empty pattern allows everything.
class CharacterSet {
public:
    CharacterSet() = default;
    explicit CharacterSet(std::string_view pattern);
    bool allows(std::uint32_t codePoint) const;
    bool empty() const { return ranges_.empty(); }
    const std::string& pattern() const { return pattern_; }

private:
    struct Range {
        std::uint32_t from, to;
        bool include;
    };
    std::string pattern_;
    std::vector<Range> ranges_;
    bool startsWithExclude_ = false;
};

class TextField : public DisplayObject {
public:
    // The one mask character of password fields.
    static constexpr const char* kPasswordChar = "*";
    // Pixels between the box and the text on every side.
    static constexpr double kGutter = 2;

    TextField();
    ~TextField() override;

    // --- content ---------------------------------------------------------------------
    // The plain text (for HTML, the text without markup). Setting it drops any HTML.
    const std::string& text() const { return content_.text; }
    void setText(std::string_view text);
    void appendText(std::string_view text);
    const std::string& htmlText() const { return html_; }
    void setHtmlText(std::string_view html);
    bool isHtml() const { return isHtml_; }
    const HtmlText& content() const { return content_; }
    void setStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    const std::shared_ptr<const StyleSheet>& styleSheet() const { return styleSheet_; }

    // The format under all text; changes apply to the current text too.
    const TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& format);
    // Merges the set fields into the default format (the usual setTextFormat on all text).
    void setTextFormat(const TextFormat& format);

    // --- box -------------------------------------------------------------------------
    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool background() const { return background_; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackground(bool on, std::uint32_t rgb = 0xFFFFFF);
    bool border() const { return border_; }
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorder(bool on, std::uint32_t rgb = 0x000000);

    // --- metrics ---------------------------------------------------------------------
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // The link under a local point, or null.
    const TextLink* linkAt(Point local) const;
    // The character index (in code points) nearest a local point.
    int charIndexAt(Point local) const;

    // --- input -----------------------------------------------------------------------
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t);
    bool isInput() const { return type_ == TextFieldType::Input; }
    int maxChars() const { return maxChars_; }  // 0: no limit
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    const std::string& restrict() const { return restrict_.pattern(); }
    void setRestrict(std::string_view pattern) { restrict_ = CharacterSet(pattern); }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v);
    // In code points, 0 .. length.
    int caretIndex() const { return caret_; }
    void setCaretIndex(int index);
    bool hasFocus() const { return focused_; }
    // Inserts at the caret what maxChars and restrict let through; true when it changed
    // the text. (What typing does; no change event.)
    bool insertText(std::string_view utf8);

    // What is shown: the text, or the mask characters for a password field.
    std::string shownText() const;

    // --- display-list hooks -----------------------------------------------------------
    Rect contentBounds() const override;
    bool contentHit(Point local) const override { return contentBounds().contains(local.x, local.y); }
    bool focusable() const override { return isInput(); }
    void defaultKeyDown(Event& e) override;
    void defaultTextInput(Event& e) override;
    void defaultPointerDown(Event& e) override;
    void defaultClick(Event& e) override;
    void focusChanged(bool hasFocus) override;

    // The current layout (built on demand, cached).
    const TextLayout& layout() const;
    std::uint64_t layoutBuilds() const { return layoutBuilds_; }

private:
    void changed();
    void applyAutoSize() const;
    void dispatchChange();
    void setPlain(std::string text);
    void showPlain(HtmlText content);
    void parseHtml();
    void moveCaret(int index);

    HtmlText content_;
    std::string html_;
    bool isHtml_ = false;
    std::shared_ptr<const StyleSheet> styleSheet_;
    TextFormat format_;
    mutable double boxWidth_ = 100;
    mutable double boxHeight_ = 100;
    AutoSize autoSize_ = AutoSize::None;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    bool border_ = false;
    std::uint32_t borderColor_ = 0;
    TextFieldType type_ = TextFieldType::Dynamic;
    int maxChars_ = 0;
    CharacterSet restrict_;
    bool password_ = false;
    int caret_ = 0;
    bool focused_ = false;

    std::uint64_t contentVersion_ = 1;
    mutable std::unique_ptr<TextLayout> layout_;
    mutable std::uint64_t layoutVersion_ = 0;
    mutable double layoutWidth_ = -1;
    mutable std::uint64_t layoutBuilds_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
