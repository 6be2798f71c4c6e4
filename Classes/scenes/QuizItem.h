// QuizItem: one answer of the quiz in the answer list: a pale box with its
// letter (A to D), the answer text beside it and a grey letter when disabled.
// Retains its answer text for as long as it lives, so the list's data never
// outlives what it points at.
#pragma once

#include "ui/ListItem.h"

namespace engine {
class String;
}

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

    // Puts the choice mark on the entry.
    void showCorrectAnswer();
    int getNumber() const { return number; }

private:
    int number = 0;
    engine::String* text = nullptr;  // retained
};
