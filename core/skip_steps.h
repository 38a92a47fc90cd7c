#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <type_traits>

// A step to run: a reference to something callable that lives while the step runs. It is
// never kept, so a step costs no allocation, however much its lambda captures.
class Step {
public:
    template <typename Callable>
    requires std::invocable<Callable &> &&(!std::same_as<std::remove_cvref_t<Callable>, Step>)
        Step(Callable &&callable) // not explicit: made from the lambda written at each call
        : m_callable(const_cast<void *>(static_cast<const void *>(std::addressof(callable)))),
          m_call([](void *target) {
              (*static_cast<std::remove_reference_t<Callable> *>(target))();
          }) {}

    void operator()() const { m_call(m_callable); }

private:
    void *m_callable;
    void (*m_call)(void *);
};

// Runs each step in turn; a step that fails is skipped and the next one runs.
// This is the one place where the program's "carry on after a failure" mode lives.
void skipFailingSteps(std::initializer_list<Step> steps);

// One guarded step: true when it ran to its end.
bool tryStep(Step step);
