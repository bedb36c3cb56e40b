#pragma once
// Where a builder finds its record: the rows of the record a key names
// (TChaveRegistro, app/core/chave_registro.h), in every table and query the
// kind's builder reads, one place for every kind. The builders' table
// (tabela_construtores.cpp) runs it before each builder of the key's own
// kind, so no row another step left current stands for the record:
//
//   void TConstrutoresEventos::GeraS2250(const TChaveRegistro& chave) {
//     TLeitor aviso(*this, DM().adst_FOAVISOP());  // on the key's row
//     ...
//
// The rows a found row links to (the employee of a leave, the
// establishment of an acquisition) the builder locates itself by the
// linking column.

class TApoioConstrucao;
struct TChaveRegistro;

// Puts the datasets the builder of the key's kind reads on the record the
// key names: a table on the key column's row (on the key's row number when
// it gives one, while that row still holds the code), the queries a builder
// reads opened or located for it (the employee query of an employee, the
// payroll-item query of an item, the schedule query, the month's
// remuneration or payment rows of the worker or the CPF). False when the
// key names no record; a kind without rows of its own (S-1295, S-1298,
// S-1299, S-3000) is always found.
bool LocalizaRegistro(TApoioConstrucao& ap, const TChaveRegistro& chave);

// LocalizaRegistro; when it finds nothing, the wait window's line "<the
// record's name>: registro não encontrado, nada é enviado." and the run's
// builder state says so (TEstadoConstrucao::semRegistro): the builder then
// builds nothing.
bool EncontraRegistro(TApoioConstrucao& ap, const TChaveRegistro& chave);
