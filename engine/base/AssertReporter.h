// AssertReporter: where failed engine assertions go. Each message is
// formatted as "<message> function:<function> line:<line>", logged, recorded
// (tests and the headless runner count them) and handed to the presenter that
// the shell installs, which shows it in a message box titled "Assert error".
// A message reported already (the same text from the same place) is
// dropped, so each fault is told once. Execution goes on after an
// assertion; the caller handles the failure.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AssertReporter {
public:
    static constexpr const char* title = "Assert error";
    using Presenter = std::function<void(const std::string& title, const std::string& message)>;

    static AssertReporter* getInstance();
    static void destroyInstance();

    void report(const char* function, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

    // Replaces the presenter; an empty one only records.
    void setPresenter(Presenter presenter);
    std::vector<std::string> getMessages() const;
    std::size_t getCount() const;

private:
    AssertReporter() = default;

    mutable std::mutex _mutex;
    std::vector<std::string> _messages;
    std::set<std::string> _reported;
    Presenter _presenter;
};

}  // namespace engine
