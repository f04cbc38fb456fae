// An input text field in the house style: a white rounded box with a gold rim and the
// editable field inside it (optionally masked for passwords, limited in length and in the
// characters it takes).
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace app::ui {

class TextInput : public platform::Sprite {
public:
    struct Options {
        bool password = false;
        int maxChars = 0;           // 0: no limit
        std::string_view restrict;  // empty: any character
    };
    static std::shared_ptr<TextInput> create(double width, const Options& options);
    static std::shared_ptr<TextInput> create(double width) { return create(width, Options{}); }

    const platform::TextFieldPtr& field() const { return field_; }
    std::string text() const { return field_->text(); }
    void setText(std::string_view t) { field_->setText(t); }

private:
    platform::TextFieldPtr field_;
};

}  // namespace app::ui
