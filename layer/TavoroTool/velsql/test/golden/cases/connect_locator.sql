select 'found through the location service' as WHERE_FROM from dual;
