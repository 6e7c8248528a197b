/*
 * Converts field values to text and back for data-aware controls. textoDoValor chooses a rendering
 * by type: a display format when one is given and the text is not for editing, otherwise a plain
 * form such as the general number format or dd/MM/yyyy. valorDoTexto trims the input and parses it
 * by type. Text that fails to parse ends in invalido, which throws std::invalid_argument with a
 * Portuguese message. Dates are read by trying a fixed list of formats.
 */
#include "platform/widgets/FieldText.h"

#include "platform/text/FormatFloat.h"
#include "platform/text/ParseNumber.h"

#include "platform/text/DataHora.h"

#include <QDate>
#include <QDateTime>

#include <limits>
#include <stdexcept>

namespace ui {

// Short, UShort, UInt, Long and ULong count as numeric here, but the two conversions below handle
// only Int, LongLong, Float and Double specially; the other types take their default branch.
bool tipoNumerico(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

namespace {

// what: the rest of the sentence, agreeing with its noun ("um valor numérico válido")
[[noreturn]] void invalido(const QString& text, const QString& what)
{
    // For example, text "abc" with what "um valor numérico válido" gives "'abc' não é um valor
    // numérico válido".
    throw std::invalid_argument(QStringLiteral("'%1' não é %2").arg(text, what).toStdString());
}

QDateTime lerDataHora(const QString& t)
{
    // Formats are tried in this order and the first valid result wins; when none parses, an
    // invalid QDateTime is returned.
    for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss"}) {
        const QDateTime dt = text::dataHoraDeTexto(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

} // namespace

QString textoDoValor(const QVariant& value, QMetaType type, const QString& displayFormat, bool forEdit, const QLocale& locale)
{
    // An invalid or null value is empty text for every type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Editing ignores the display format, so the user edits a plain number rather than a
        // masked one.
        if (forEdit || displayFormat.isEmpty())
            return text::formatGeneral(v, locale);
        return text::formatFloat(v, displayFormat, locale);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        // An integer with a display mask is formatted as a double through the mask; otherwise
        // toLongLong gives its exact digits.
        if (!forEdit && !displayFormat.isEmpty())
            return text::formatFloat(value.toDouble(), displayFormat, locale);
        return QString::number(value.toLongLong());
    case QMetaType::QDate:
        return value.toDate().toString(!forEdit && !displayFormat.isEmpty() ? displayFormat : kFormatoData);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!forEdit && !displayFormat.isEmpty())
            return dt.toString(displayFormat);
        // A value at 00:00:00 shows as the date alone, which valorDoTexto reads back as midnight.
        return dt.time() == QTime(0, 0) ? dt.date().toString(kFormatoData) : dt.toString(kFormatoDataHora);
    }
    case QMetaType::QTime:
        // Times always use HH:mm:ss, whatever displayFormat and forEdit say.
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        // The text does not depend on the locale; valorDoTexto reads "true" back in any case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QVariant valorDoTexto(const QString& text, QMetaType type, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto v = text::parseNumber(t, locale);
        if (!v)
            invalido(t, QStringLiteral("um valor numérico válido"));
        return *v;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        bool ok = false;
        // QString::toLongLong uses the C locale, so "1,5" and "1.000" are rejected.
        const qlonglong v = t.toLongLong(&ok);
        // an int field takes no value beyond its range rather than a wrapped one
        if (!ok || (type.id() == QMetaType::Int && (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())))
            invalido(t, QStringLiteral("um número inteiro válido"));
        // For example, "3000000000" is refused for an Int field but accepted for a LongLong one.
        return type.id() == QMetaType::Int ? QVariant(int(v)) : QVariant(v);
    }
    case QMetaType::QDate: {
        const QDateTime dt = lerDataHora(t);
        if (!dt.isValid())
            invalido(t, QStringLiteral("uma data válida"));
        // A date field keeps only the date; any typed time is dropped.
        return dt.date();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = lerDataHora(t);
        if (!dt.isValid())
            invalido(t, QStringLiteral("uma data válida"));
        return dt;
    }
    case QMetaType::Bool:
        // Only "1", "true" and "sim" (in any case) are true. Any other text, including "0" and
        // nonsense, is false and never throws.
        return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("sim"), Qt::CaseInsensitive) == 0;
    default:
        // Other types get the original text, untrimmed.
        return text;
    }
}

} // namespace ui
