# Merges of server items, stock moves, staff, attendance and salary.
app_add_test(tst_merge_stock LIBS app_db)
app_add_test(tst_merge_staff LIBS app_db)
