// The table's rows, in print order. A new row names its two benchmarks as the
// library reports them ("BM_Name" or "BM_Name/arg").

#include "BenchTable.h"

namespace Brevant::Bench {

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"write 1e5 ParameterValues", "BM_WriteParameterValues", "BM_WriteParameterValuesFloor", 1.2,
       "element"},
      {"read 1e5 ParameterValues", "BM_ReadParameterValues", "BM_ReadParameterValuesFloor", 2.0,
       "element"},
      {"generateGUID", "BM_GenerateGUID", "", 0.0, "call"},
      {"StudyCase::create 1e4", "BM_CreateStudyCases/10000", "BM_CreateStudyCasesFloor/10000", 0.0,
       "case"},
      {"StudyCase::create 1e5", "BM_CreateStudyCases/100000", "BM_CreateStudyCasesFloor/100000",
       0.0, "case"},
      {"StudyCase::create 1e6", "BM_CreateStudyCases/1000000", "BM_CreateStudyCasesFloor/1000000",
       0.0, "case"},
      {"write study, 1e3 variations", "BM_WriteStudyVariations", "BM_WriteStudyVariationsFloor",
       1.2, "study"},
      {"read study, 1e3 variations", "BM_ReadStudyVariations", "BM_ReadStudyVariationsFloor", 2.0,
       "study"},
      // Growth rows: the graph or specification ten times larger over the smaller one.
      {"model hash step 1e3->1e4", "BM_HashModelGraph/10000", "BM_HashModelGraph/1000", 12.0,
       "graph"},
      {"model hash step 1e4->1e5", "BM_HashModelGraph/100000", "BM_HashModelGraph/10000", 12.0,
       "graph"},
      {"model write step 1e3->1e4", "BM_WriteModelGraph/10000", "BM_WriteModelGraph/1000", 12.0,
       "graph"},
      {"model write step 1e4->1e5", "BM_WriteModelGraph/100000", "BM_WriteModelGraph/10000", 12.0,
       "graph"},
      {"extraction step 1e2->1e3", "BM_ExtractResults/1000", "BM_ExtractResults/100", 12.0, "spec"},
      {"extraction step 1e3->1e4", "BM_ExtractResults/10000", "BM_ExtractResults/1000", 12.0,
       "spec"},
      // Per result: a study of 1e4 cases over one of 1e2 cases.
      {"record result, 1e4 vs 1e2 cases", "BM_RecordResults/10000", "BM_RecordResults/100", 1.2,
       "result"},
  };
  return table;
}

}  // namespace Brevant::Bench
