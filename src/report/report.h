#pragma once

#include "report/datasource.h"
#include "report/prepared.h"
#include "report/template.h"

#include <QDate>
#include <functional>
#include <memory>

namespace report {

// Turns a field or variable value into the text a memo prints.
using ValueFormatter = std::function<QString(const QVariant&)>;

// Told the pages done so far of a long run (and the total when known, else 0); answers false
// to stop the run.
using Progress = std::function<bool(int done, int total)>;

// How the reports write a date, whatever the machine's locale: Spanish day/month/year, as the
// program's grids show it.
inline constexpr char16_t dateFormat[] = u"dd/MM/yyyy";

// Dates in dateFormat (a time after it when it has one), numbers in Spanish (a decimal
// comma), a null value or a null date as nothing: the same texts under every locale.
QString defaultFormat(const QVariant& value);
// 0, 0.0 and the zero date (30/12/1899, day number 0) are the values hideZeros hides.
bool isZeroValue(const QVariant& value);

// One report: a template, its data sources and the last prepared result.
//
//   report::Report r(report::loadTemplate(":/listings/frxRepAgenda.json"));
//   r.setDataSource(&agendaSource);          // found by its name(), kept by the caller
//   auto prepared = r.prepare();             // then preview, print or exportPdf
class Report {
public:
    Report() = default;
    explicit Report(Template t) : m_template(std::move(t)) {}

    void setTemplate(Template t) { m_template = std::move(t); }
    const Template& reportTemplate() const { return m_template; }

    // The page the next preparation uses (page setup changes it); defaults to the template's.
    void setPage(const PageTemplate& page) { m_template.page = page; }

    void setDataSource(const DataSource* source);
    void clearDataSources() { m_sources.clear(); }
    const DataSource* dataSource(const QString& name) const;

    void setFormatter(ValueFormatter f) { m_formatter = std::move(f); }
    // The date [Date] prints; today when not set.
    void setDate(QDate d) { m_date = d; }

    // Prepares anew, dropping any earlier result. Throws Error for an unknown data source
    // or field. Returns null, keeping no result, when progress stopped it.
    std::shared_ptr<const PreparedReport> prepare(const Progress& progress = {});
    std::shared_ptr<const PreparedReport> prepared() const { return m_prepared; }

private:
    Template m_template;
    std::vector<const DataSource*> m_sources;
    ValueFormatter m_formatter;
    QDate m_date;
    std::shared_ptr<const PreparedReport> m_prepared;
};

} // namespace report
