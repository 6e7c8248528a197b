#pragma once

// The register's open-weighing check (verificaPesagemAberta) as the tests of the database run
// it: another weighing of the plate as stored (:PLACA), other than :ID_PESAGEM, with a weight
// still missing, created in the last 15 days of server time, and not cancelled, where the NULL
// flag of older rows counts as not cancelled (new rows get 0 from the column's default).
namespace testdb {

inline constexpr const char* kPesagemAberta =
    "SELECT P.ID_PESAGEM, P.PLACA, P.DATA_CRIACAO"
    "  FROM VALMO_PEC.PESAGEM P"
    " WHERE (COALESCE(P.PESO_BRUTO, 0) = 0 OR COALESCE(P.TARA, 0) = 0)"
    "   AND P.DATA_CRIACAO >= (LOCALTIMESTAMP(0) - INTERVAL '15 days')"
    "   AND P.PLACA = :PLACA"
    "   AND P.ID_PESAGEM <> :ID_PESAGEM"
    "   AND COALESCE(P.CANCELADO, 0) = 0";

} // namespace testdb
