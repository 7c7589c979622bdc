/*
 * Registers the button's click event and Click method by name.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Describe(TypeBuilder<Button>& type) {
    DescribeSelectable(type);
    type.Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

}
