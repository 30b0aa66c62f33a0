// The table's rows, in print order. A new row names its two benchmarks as the
// library reports them ("BM_Name" or "BM_Name/arg").

#include "BenchTable.h"

namespace Brevant::Bench {

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"write 1e5 ParameterValues", "BM_WriteParameterValues", "BM_WriteParameterValuesFloor",
       1.2, "element"},
      {"read 1e5 ParameterValues", "BM_ReadParameterValues", "BM_ReadParameterValuesFloor", 2.0,
       "element"},
      {"generateGUID", "BM_GenerateGUID", "", 0.0, "call"},
      {"StudyCase::create 1e4", "BM_CreateStudyCases/10000", "BM_CreateStudyCasesFloor/10000",
       0.0, "case"},
      {"StudyCase::create 1e5", "BM_CreateStudyCases/100000", "BM_CreateStudyCasesFloor/100000",
       0.0, "case"},
      {"StudyCase::create 1e6", "BM_CreateStudyCases/1000000",
       "BM_CreateStudyCasesFloor/1000000", 0.0, "case"},
  };
  return table;
}

}  // namespace Brevant::Bench
