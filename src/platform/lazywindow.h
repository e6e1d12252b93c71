#pragma once
// A window of the program (or a frame of the property window) that is made the first time code
// uses it, not at start-up: it stands where the window's global pointer stood
// (`extern LazyWindow<TForm1> Form1;`) and reads like it.
// Using it (`Form1->...`, `if (Form1)`, passing it as a pointer) makes the window through the
// maker the start-up installed; exists() and existing() ask without making it. Without a maker
// (after the windows are destroyed, or in a test that builds its own windows) it is the plain
// pointer it was: nullptr until assigned.

#include <functional>
#include <utility>

template <typename Form> class LazyWindow {
public:
    using Maker = std::function<Form *()>;

    LazyWindow() = default;
    LazyWindow(const LazyWindow &) = delete;
    LazyWindow &operator=(const LazyWindow &) = delete;

    // The window, made now when it does not exist yet and a maker is installed. While the maker
    // runs (the window's constructor and wiring) it answers nullptr, as the global did before
    // the window was assigned to it.
    Form *get()
    {
        if (!m_window && m_maker && !m_making) {
            struct Making {
                bool &flag;
                explicit Making(bool &f) : flag(f) { flag = true; }
                ~Making() { flag = false; }
            } making(m_making);
            m_window = m_maker();
        }
        return m_window;
    }
    Form *existing() const { return m_window; }
    bool exists() const { return m_window != nullptr; }

    // How the window is made on first use; an empty maker leaves it to be assigned.
    void setMaker(Maker maker) { m_maker = std::move(maker); }

    Form *operator->() { return get(); }
    operator Form *() { return get(); }
    LazyWindow &operator=(Form *window)
    {
        m_window = window;
        return *this;
    }

private:
    Form *m_window = nullptr;
    Maker m_maker;
    bool m_making = false;
};
