// QuizItem: one answer of the quiz in the answer list: a paper row with its
// letter (A to D) and the answer text, greyed with a grey letter when disabled.
// Retains its answer text for as long as it lives, so the list's data never
// outlives what it points at.
#pragma once

#include <string>

#include "ui/ListItem.h"

namespace engine {
class Label;
class String;
}  // namespace engine

class QuizItem : public ListItem {
public:
    // `number` 1 to 4.
    static QuizItem* create(engine::String* text, int number);
    ~QuizItem() override;

    void select() override;
    void unselect() override;
    void setData(engine::Ref* data) override;
    // Builds the entry's images from its data and number.
    bool init() override;

    void setEnabled(bool enabled) override;
    // Puts the choice mark on the entry.
    void showCorrectAnswer();
    int getNumber() const { return number; }

private:
    // The row picture with a letter frame on it: the normal or the disabled image.
    static engine::Node* optionRow(const std::string& letterFrame, bool isGreyed);

    int number = 0;
    engine::String* text = nullptr;  // retained
    engine::Label* label = nullptr;  // child
};
