#pragma once
// The parts of an S-1200 demonstrative read from its detail tables: the
// payroll items (ES1200RE) and the health plans (ES1200SA, FOPLANO).

#include <optional>
#include <string>

#include "app/builders/apoio_construcao.h"
#include "esocial/events/s1200_remun.h"

// The items of the demonstrative `noReg` with a positive total, but for
// those whose income-tax incidence keeps them out of S-1200 (withheld tax,
// deductions and exemptions: 31-35, 51-55, 81-83). A health-plan deduction
// (nature 9219) of an employee's demonstrative without plan rows is reported
// for the employee's own plan (`planoDoEmpregado`: the demonstrative's own
// employee's FUNCIONA.COD_PLANO in five digits; none for a worker without
// bond).
void ItensRemuneracao(TApoioConstrucao& ap, esS1200::TRemunPer1200CollectionItem& remun,
                      const xbase::TValue& noReg,
                      const std::optional<std::string>& planoDoEmpregado,
                      const std::string& trabalhador);

// One detOper per plan of the demonstrative's ES1200SA rows: the holder's
// amount in vrPgTit and each dependant's in its detPlano, each amount
// counted once (a dependant's amount without a dependant to carry it is the
// holder's).
void PlanosDeSaude(TApoioConstrucao& ap, esS1200::TRemunPer1200CollectionItem& remun,
                   const xbase::TValue& noReg);
