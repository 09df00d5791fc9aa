# Items, stock moves, quantities, valuation and reports; staff, attendance,
# salary, the attendance board and the month ledger.
app_add_test(tst_stock LIBS app_db)
app_add_test(tst_staff LIBS app_db app_l10n)
