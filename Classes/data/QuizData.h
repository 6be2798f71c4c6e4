// QuizData: one quiz question from the bundle's "quiz" section; `answerId` is the
// number (1 to 4) of the right option.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include <string>

#include "base/Create.h"
#include "base/Ref.h"

class QuizData : public engine::Ref {
public:
    static QuizData* create() { return engine::createObject<QuizData>(); }
    bool init() { return true; }

    int quizId = 0;
    std::string title;
    std::string option1;
    std::string option2;
    std::string option3;
    std::string option4;
    int answerId = 0;
    std::string desc;
    std::string descEn;
    std::string titleEn;
    std::string option1En;
    std::string option2En;
    std::string option3En;
    std::string option4En;
};
