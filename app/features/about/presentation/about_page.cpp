/*
 * Shows a first text at once and completes it when the disk has been read. The constructor draws
 * the page without facts, then starts _readFacts, which stores the result in _facts and draws
 * again. A change of the integrity state also ends in _refresh, so the two sources may arrive in
 * either order.
 */
#include "features/about/presentation/about_page.h"

#include "features/about/data/about_facts_reader.h"
#include "features/about/presentation/about_text.h"

#include <QCoro/QCoroFuture>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

AboutPage::AboutPage(Sources sources, QWidget *parent) : QWidget(parent), _sources(std::move(sources))
{
    setObjectName(QStringLiteral("AboutPage"));
    _text = new QPlainTextEdit(this);
    _text->setObjectName(QStringLiteral("aboutText"));
    _text->setReadOnly(true);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(_text);
    if (_sources.integrity) {
        _sources.integrity->observe(this, [this](const auto &) { _refresh(); });
    }
    _refresh();
    _readFacts();
}

QString AboutPage::text() const
{
    return _text->toPlainText();
}

QCoro::Task<> AboutPage::_readFacts()
{
    // The page can be closed while the worker reads; the pointer is then null and no member is
    // touched after the wait.
    const QPointer<AboutPage> alive(this);
    const QString path = _sources.databasePath ? _sources.databasePath() : QString();
    // The worker gets its own copy of the path and never uses the page.
    QFuture<AboutFacts> reading = QtConcurrent::run([path] { return AboutFactsReader::read(path); });
    const AboutFacts facts = co_await reading;
    if (!alive) {
        co_return;
    }
    _facts = facts;
    _refresh();
    Q_EMIT factsShown();
}

void AboutPage::_refresh()
{
    const QString journal = _sources.integrity ? AboutText::journalLine(_sources.integrity->state()) : QStringLiteral("inconnue");
    _text->setPlainText(AboutText::compose(_facts, journal));
}
