#pragma once

#include "report/report.h"

#include <QString>

// Small templates written inline: one header with the page counter and one data band.
namespace fixtures {

// A data band of the given height over source "S" (fields A, B, N) with the objects given
// as JSON, under a 40-unit header "Pag. [Page] / [TotalPages]".
inline QByteArray templateJson(const QString& bandObjects, double bandHeight = 20,
                               bool allowSplit = false, bool stretch = true, bool doublePass = true)
{
    return QStringLiteral(R"({
      "name": "Prueba", "doublePass": %4,
      "page": { "width": 100, "height": 100, "margins": [5, 5, 5, 5] },
      "bands": [
        { "type": "pageHeader", "name": "Cabecera", "height": 40, "objects": [
          { "type": "memo", "name": "Total", "left": 0, "top": 0, "width": 200, "height": 20,
            "text": "Pag. [Page] / [TotalPages]" },
          { "type": "line", "name": "Raya", "left": 0, "top": 30, "width": 200 } ] },
        { "type": "masterData", "name": "Datos", "dataSource": "S", "height": %1,
          "allowSplit": %2, "stretch": %3, "objects": [ %5 ] } ] })")
        .arg(bandHeight)
        .arg(allowSplit ? "true" : "false", stretch ? "true" : "false",
             doublePass ? "true" : "false", bandObjects)
        .toUtf8();
}

// The page is 100 mm = 377.95 units; margins 5 mm = 18.9; printable height 340.16.
constexpr double margin = 5 * 96 / 25.4;
constexpr double printableHeight = 90 * 96 / 25.4;

} // namespace fixtures
