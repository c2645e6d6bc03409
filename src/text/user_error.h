#pragma once

#include <QString>
#include <exception>
#include <new>

namespace quarvane {

// An input or a file the work cannot go on with. The message is written for
// the surveyor, in Chinese, and names the table, row and field, the screen
// cell or the file concerned. The button that started the work catches it,
// shows the message and records nothing.
class UserError : public std::exception {
public:
    explicit UserError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// What the surveyor is told about a failure that reaches a button's edge or
// the command line's top: a UserError's own message; for memory running out
// or any other exception, a Chinese sentence (the library's text is
// English and means nothing to the user).
inline QString messageOf(const std::exception& e)
{
    if (const auto* user = dynamic_cast<const UserError*>(&e))
        return user->message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("内存不足，这一操作没有完成。请关闭其他程序，或分几次处理较少的数据。");
    return QStringLiteral("程序内部出错，这一操作没有完成。");
}

} // namespace quarvane
