# Dates, offline ids, phone forms, text forms and the shared records.
app_add_test(tst_dates LIBS app_core)
app_add_test(tst_textform LIBS app_core Qt6::Sql)
app_add_test(tst_initials LIBS app_core)
app_add_test(tst_phones LIBS app_core)
app_add_test(tst_records LIBS app_core)
